#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

// Variables of one member of a family, e.g. {"n": 3, "lang": "cn", "language": "zh"}.
using Bindings = std::map<std::string, RecipeValue, std::less<>>;
// Named lists of bindings that recipes iterate with "each": "name" (the themes, their
// elements, ...), provided by the theme catalogue.
using BindingLists = std::map<std::string, std::vector<Bindings>, std::less<>>;

// A recipe entry with its family iteration applied: one instance per member, every "{var}" of
// its strings replaced and every {"en": ..., "zh": ...} choice resolved by the language.
struct FamilyInstance {
    Bindings bindings;
    RecipeValue value;
};

// Expands the family members of recipe entries. An entry iterates with "each" (a list of
// binding objects, or the name of a provided list), "range" ({"n": [1, 6]}, inclusive) and
// "lang": true (the two languages: lang "cn"/"en", language "zh"/"en"); all given ones combine
// as a product, in that order. "where": {"var": value} keeps only the members so bound.
class Family {
public:
    static std::optional<std::vector<FamilyInstance>> expand(const RecipeValue& entry,
                                                             const BindingLists& lists,
                                                             const Bindings& outer,
                                                             std::string& error);
    // Calls `visit` with the instances of every entry of the recipe array `entries`, in order,
    // and stops at the first error it returns (empty to go on). An entry that does not expand
    // gives "<origin>: <why>".
    static std::string expandEach(const RecipeValue& entries, const BindingLists& lists,
                                  const std::string& origin,
                                  const std::function<std::string(const FamilyInstance&)>& visit);
    // Reads each recipe file, which must hold the array `key`, and walks its entries as
    // `expandEach` does, telling `visit` the file as well.
    static std::string expandFiles(
        const std::vector<std::string>& files, const std::string& key, const BindingLists& lists,
        const std::function<std::string(const FamilyInstance&, const std::string& path)>& visit);
    // `value` with every "{var}" replaced: a string that is exactly "{var}" takes the bound
    // value itself (any type), other strings its text; unknown names stay as written.
    static RecipeValue substitute(const RecipeValue& value, const Bindings& bindings);
    // The text of a bound value: integers without a decimal point.
    static std::string textOf(const RecipeValue& value);
};

}  // namespace contentgen
