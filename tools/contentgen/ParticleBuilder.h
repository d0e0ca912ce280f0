#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/ManifestEntry.h"
#include "tools/contentgen/OutputTree.h"

namespace contentgen {

// Writes the particle files (docs/formats.md "Particles", property lists) of the recipes in
// content/particles into "data/": each entry's "config" holds the keys, "maxParticles" an
// integer, every other number a real, arrays of numbers as arrays of reals. Returns the errors.
class ParticleBuilder {
public:
    static std::vector<std::string> build(const std::vector<std::string>& files,
                                          const BindingLists& lists, const OutputTree& tree,
                                          std::vector<ManifestEntry>& entries);
};

}  // namespace contentgen
