#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/ManifestEntry.h"
#include "tools/contentgen/OutputTree.h"

namespace contentgen {

// Writes the English and Chinese string tables ("data/localized/en/string.plist" and
// "data/localized/zh/string.plist") from content/strings.json, where every key holds its "en"
// and "zh" text. Refuses a key that lacks a language, and a key whose two texts differ in their
// printf conversions (the callers pass the same arguments in both languages).
class StringTableWriter {
public:
    static bool write(const std::string& recipe, const OutputTree& tree,
                      std::vector<ManifestEntry>& entries, std::string& error);
};

}  // namespace contentgen
