#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/ManifestEntry.h"
#include "tools/contentgen/OutputTree.h"
#include "tools/contentgen/ParallelRunner.h"

namespace contentgen {

// Synthesizes the sound recipes of content/sounds ("effects": voices; "music": composed loops)
// and writes each as "sound/<name>.mp3". Returns the errors, none on success.
class SoundBuilder {
public:
    static std::vector<std::string> build(const std::vector<std::string>& files,
                                          const BindingLists& lists, const ParallelRunner& runner,
                                          const OutputTree& tree,
                                          std::vector<ManifestEntry>& entries);
};

}  // namespace contentgen
