/*
 * Checks each theme of the parsed JSON and flattens it into five lists of name-to-value bindings,
 * so that a recipe can be repeated over themes, symbols or bonus items. For each theme, load()
 * first has readTheme() validate the object and build the bindings shared by the whole theme. It
 * then copies those bindings into one entry per element and one per bonus item, each extended with
 * its own values. Entries are appended while reading, so a failed load leaves the themes before
 * the bad one in the lists.
 */
#include "tools/contentgen/ThemeCatalog.h"

namespace contentgen {
namespace {

constexpr int kBonusItemCount = 8;
// Indexed by position among a theme's last three elements, so the order here must match the order
// in which the JSON lists them.
const char* const kSpecialWords[] = {"wild", "scatter", "bonus"};

bool readTheme(const RecipeValue& theme, Bindings& bindings, std::string& error) {
    const RecipeValue* number = theme.find("theme");
    const RecipeValue* count = theme.find("elementCount");
    const RecipeValue* palette = theme.find("palette");
    const RecipeValue* elements = theme.find("elements");
    const RecipeValue* items = theme.find("bonusItems");
    if (!number || !number->isNumber() || !count || !count->isNumber() || !palette ||
        !palette->isArray() || palette->asArray().size() != 3 || !elements ||
        !elements->isArray() || !items || !items->isArray()) {
        error =
            "themes.json: a theme needs theme, elementCount, palette (3), elements and bonusItems";
        return false;
    }
    // Compared as doubles so that a fractional elementCount such as 11.5 is refused instead of
    // being truncated to a match.
    if (static_cast<double>(elements->asArray().size()) != count->asNumber()) {
        error = "themes.json: theme " + Family::textOf(*number) + " lists " +
                std::to_string(elements->asArray().size()) + " elements for elementCount " +
                Family::textOf(*count);
        return false;
    }
    if (items->asArray().size() != kBonusItemCount) {
        error = "themes.json: theme " + Family::textOf(*number) + " needs 8 bonus items";
        return false;
    }
    bindings = Bindings{{"theme", *number},
                        {"themeName", RecipeValue(theme.stringOr("name", ""))},
                        {"themeNameZh", RecipeValue(theme.stringOr("nameZh", ""))},
                        {"elementCount", *count},
                        {"dark", palette->asArray()[0]},
                        {"mid", palette->asArray()[1]},
                        {"light", palette->asArray()[2]}};
    // The most valuable ordinary symbol stands for the theme on its lobby pictures.
    const std::size_t ordinary = elements->asArray().size() - 3;
    // Elements run from least to most valuable with the three specials last. With 11 elements,
    // ordinary is 8, so the hero is index 7 (element 8), followed by indices 6 and 5.
    bindings.emplace("heroGlyph",
                     RecipeValue(elements->asArray()[ordinary - 1].stringOr("glyph", "")));
    bindings.emplace("secondGlyph",
                     RecipeValue(elements->asArray()[ordinary - 2].stringOr("glyph", "")));
    bindings.emplace("thirdGlyph",
                     RecipeValue(elements->asArray()[ordinary - 3].stringOr("glyph", "")));
    return true;
}

// Takes extra by value so its values can be moved out; on a name clash the extra value replaces
// the one from base.
Bindings extended(const Bindings& base, Bindings extra) {
    Bindings merged = base;
    for (auto& [name, value] : extra) {
        merged.insert_or_assign(name, std::move(value));
    }
    return merged;
}

}  // namespace

bool ThemeCatalog::load(const RecipeValue& themes, std::string& error) {
    const RecipeValue* list = themes.find("themes");
    if (!list || !list->isArray() || list->asArray().empty()) {
        error = "themes.json: \"themes\" must be a non-empty array";
        return false;
    }
    std::vector<Bindings>& themeList = lists_["themes"];
    std::vector<Bindings>& elementList = lists_["themeElements"];
    std::vector<Bindings>& symbolList = lists_["themeSymbols"];
    std::vector<Bindings>& specialList = lists_["themeSpecials"];
    std::vector<Bindings>& itemList = lists_["bonusItems"];
    for (const RecipeValue& theme : list->asArray()) {
        Bindings bindings;
        if (!readTheme(theme, bindings, error)) {
            return false;
        }
        themeList.push_back(bindings);
        // Safe to dereference without a check because readTheme() has already refused themes whose
        // "elements" or "bonusItems" is absent or not an array.
        const RecipeValue::Array& elements = theme.find("elements")->asArray();
        const int count = static_cast<int>(elements.size());
        for (int index = 0; index < count; ++index) {
            const int element = index + 1;
            // Negative for ordinary symbols, 0 to 2 for the specials. With 11 elements, element 8
            // gives 8 - 9 = -1, element 9 gives 0 (wild) and element 11 gives 2 (bonus).
            const int specialIndex = element - (count - 2);
            const std::string special = specialIndex >= 0 ? kSpecialWords[specialIndex] : "";
            Bindings member = extended(
                bindings, {{"element", RecipeValue(element)},
                           {"glyph", RecipeValue(elements[index].stringOr("glyph", ""))},
                           {"elementName", RecipeValue(elements[index].stringOr("name", ""))},
                           {"special", RecipeValue(special)},
                           {"rank", RecipeValue(element)}});
            // Copied here and moved on the next statement, so this order matters. An empty special
            // word is what sends an element to the ordinary list.
            elementList.push_back(member);
            (special.empty() ? symbolList : specialList).push_back(std::move(member));
        }
        const RecipeValue::Array& items = theme.find("bonusItems")->asArray();
        for (int index = 0; index < kBonusItemCount; ++index) {
            itemList.push_back(
                extended(bindings, {{"item", RecipeValue(index + 1)},
                                    {"glyph", RecipeValue(items[index].stringOr("glyph", ""))},
                                    {"itemName", RecipeValue(items[index].stringOr("name", ""))}}));
        }
    }
    return true;
}

}  // namespace contentgen
