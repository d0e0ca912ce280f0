#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

// The six themes of content/themes.json (the one definition the server shares) turned into
// binding lists for the recipes: "themes", "themeElements" (every element), "themeSymbols"
// (the ordinary ones), "themeSpecials" (wild, scatter, bonus: the last three) and "bonusItems"
// (the eight items of each theme's bonus game).
class ThemeCatalog {
public:
    bool load(const RecipeValue& themes, std::string& error);
    const BindingLists& lists() const { return lists_; }

private:
    BindingLists lists_;
};

}  // namespace contentgen
