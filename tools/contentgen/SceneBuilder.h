#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/ManifestEntry.h"
#include "tools/contentgen/OutputTree.h"

namespace contentgen {

// Writes the scene files (".csb", docs/formats.md "Scene files") of the recipes in
// content/scenes into "data/": each entry's "scene" is the document (without "format" and
// "version", which are added), families expanded, strings "=expression" turned into numbers.
// Checks what the loader would refuse: node types, names that timeline tracks target, key frames
// within the duration. Returns the errors, none on success.
class SceneBuilder {
public:
    static std::vector<std::string> build(const std::vector<std::string>& files,
                                          const BindingLists& lists, const OutputTree& tree,
                                          std::vector<ManifestEntry>& entries);
    // Replaces every "=expression" string of `value` by its number.
    static bool evaluateExpressions(RecipeValue& value, std::string& error);
};

}  // namespace contentgen
