/*
 * Splits one bilingual recipe into a string table for each language. Every key is checked before
 * the first table is written, so a bad key leaves both output files untouched.
 */
#include "tools/contentgen/StringTableWriter.h"

#include "engine/platform/Plist.h"
#include "tools/contentgen/FormatConversions.h"
#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

bool StringTableWriter::write(const std::string& recipe, const OutputTree& tree,
                              std::vector<ManifestEntry>& entries, std::string& error) {
    const std::optional<RecipeValue> file = RecipeValue::parseFile(recipe, error);
    const RecipeValue* strings = file ? file->find("strings") : nullptr;
    if (!strings || !strings->isObject()) {
        // If parsing failed, its own message is kept; the other message is for a file that parsed
        // but has no such object.
        error = file ? recipe + ": needs a \"strings\" object" : error;
        return false;
    }
    engine::ValueMap english;
    engine::ValueMap chinese;
    for (const auto& [key, texts] : strings->asObject()) {
        const RecipeValue* en = texts.find("en");
        const RecipeValue* zh = texts.find("zh");
        if (!en || !en->isString() || !zh || !zh->isString()) {
            error = recipe + ": '" + key + "' needs an \"en\" and a \"zh\" text";
            return false;
        }
        const auto enConversions = FormatConversions::of(en->asString());
        const auto zhConversions = FormatConversions::of(zh->asString());
        // The empty results are ruled out first, since the comparison dereferences both. A "%d" in
        // one text against a "%s" in the other stops the build here.
        if (!enConversions || !zhConversions || *enConversions != *zhConversions) {
            error = recipe + ": the texts of '" + key +
                    "' differ in their printf conversions (or hold a stray %)";
            return false;
        }
        english[key] = en->asString();
        chinese[key] = zh->asString();
    }
    // English goes first; if its write fails, Chinese is not attempted.
    for (const auto& [language, table] : {std::pair{"en", &english}, std::pair{"zh", &chinese}}) {
        const std::string path = std::string("data/localized/") + language + "/string.plist";
        if (!tree.write(path, engine::Plist::serialize(*table), error)) {
            return false;
        }
        entries.push_back(ManifestEntry{path, "strings", "", -1});
    }
    return true;
}

}  // namespace contentgen
