/*
 * Expands one recipe entry into a family of concrete entries. expand() builds sets of bindings
 * from the entry's "each", "range" and "lang" members, multiplies them together, filters them by
 * "where", and fills each set into a copy of the entry through substitute(). expandFiles() and
 * expandEach() drive this over files and arrays and hand every instance to a visitor. Expansion
 * errors come back as text, and an empty string means success.
 */
#include "tools/contentgen/Family.h"

#include <cmath>
#include <cstdio>

namespace contentgen {
namespace {

// Only an object with exactly the keys "en" and "zh" counts. One more key makes it an ordinary
// object, whose members are then all kept.
bool isLanguageChoice(const RecipeValue& value) {
    if (!value.isObject() || value.asObject().size() != 2) {
        return false;
    }
    return value.has("en") && value.has("zh");
}

// Replaces each {name} inside a longer text: "card_{n}.png" with n = 3 becomes "card_3.png".
// Inserted text is not scanned again, so braces in a bound value stay as they are.
std::string substituteText(const std::string& text, const Bindings& bindings) {
    std::string result;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = text.find('{', position);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = text.find('}', open + 1);
        // An opening brace that is never closed is plain text; the rest is appended unchanged
        // after the loop.
        if (close == std::string::npos) {
            break;
        }
        const auto bound = bindings.find(std::string_view(text).substr(open + 1, close - open - 1));
        result.append(text, position, open - position);
        if (bound != bindings.end()) {
            result += Family::textOf(bound->second);
        } else {
            // An unknown name is copied back with its braces, so the placeholder stays visible in
            // the result instead of vanishing.
            result.append(text, open, close + 1 - open);
        }
        position = close + 1;
    }
    result.append(text, position);
    return result;
}

// Pairs every left set with every right set, the right one varying fastest: 2 sets by 3 give 6. An
// empty side gives an empty result, so the neutral start value is a list holding one empty set,
// not an empty list.
std::vector<Bindings> combine(const std::vector<Bindings>& left,
                              const std::vector<Bindings>& right) {
    std::vector<Bindings> product;
    for (const Bindings& first : left) {
        for (const Bindings& second : right) {
            Bindings merged = first;
            for (const auto& [name, value] : second) {
                // The right side wins when both bind the same name.
                merged.insert_or_assign(name, value);
            }
            product.push_back(std::move(merged));
        }
    }
    return product;
}

// Accepts either the name of a shared list or an array of objects written in place, where each
// object becomes one set of bindings.
std::optional<std::vector<Bindings>> eachBindings(const RecipeValue& each,
                                                  const BindingLists& lists, std::string& error) {
    if (each.isString()) {
        const auto list = lists.find(each.asString());
        if (list == lists.end()) {
            error = "no binding list named '" + each.asString() + "'";
            return std::nullopt;
        }
        return list->second;
    }
    if (!each.isArray()) {
        error = "\"each\" must be a list name or an array of objects";
        return std::nullopt;
    }
    std::vector<Bindings> members;
    for (const RecipeValue& member : each.asArray()) {
        if (!member.isObject()) {
            error = "\"each\" members must be objects";
            return std::nullopt;
        }
        members.emplace_back(member.asObject().begin(), member.asObject().end());
    }
    return members;
}

// Several names in one range multiply: {"n": [1, 3], "m": [1, 2]} gives 6 sets.
std::optional<std::vector<Bindings>> rangeBindings(const RecipeValue& range, std::string& error) {
    std::vector<Bindings> members{Bindings{}};
    if (!range.isObject()) {
        error = "\"range\" must be an object such as {\"n\": [1, 6]}";
        return std::nullopt;
    }
    for (const auto& [name, bounds] : range.asObject()) {
        if (!bounds.isArray() || bounds.asArray().size() != 2 || !bounds.asArray()[0].isNumber() ||
            !bounds.asArray()[1].isNumber()) {
            error = "range of '" + name + "' must be [first, last]";
            return std::nullopt;
        }
        std::vector<Bindings> values;
        // Bounds lose their fraction in the cast, and both ends are included. When last is below
        // first there are no values, so the whole family becomes empty without an error.
        const int first = static_cast<int>(bounds.asArray()[0].asNumber());
        const int last = static_cast<int>(bounds.asArray()[1].asNumber());
        for (int value = first; value <= last; ++value) {
            values.push_back(Bindings{{name, RecipeValue(value)}});
        }
        members = combine(members, values);
    }
    return members;
}

}  // namespace

// The text form used both for placeholders and for comparing "where" values, so a change here
// affects file names and filtering together.
std::string Family::textOf(const RecipeValue& value) {
    if (value.isString()) {
        return value.asString();
    }
    if (value.isNumber()) {
        const double number = value.asNumber();
        // Whole numbers print without a decimal point, so 3.0 gives "3". The limit keeps the cast
        // well within long long; larger and fractional numbers use %g with its six significant
        // digits, so 0.1234567 becomes "0.123457".
        if (std::floor(number) == number && std::abs(number) < 1e15) {
            return std::to_string(static_cast<long long>(number));
        }
        char text[64];
        std::snprintf(text, sizeof text, "%g", number);
        return text;
    }
    if (value.isBool()) {
        return value.asBool() ? "true" : "false";
    }
    return value.toJson();
}

// The entries must be an array already, as expandFiles() checks. The origin prefixes expansion
// errors only; a visitor's message is returned as it is.
std::string Family::expandEach(const RecipeValue& entries, const BindingLists& lists,
                               const std::string& origin,
                               const std::function<std::string(const FamilyInstance&)>& visit) {
    for (const RecipeValue& entry : entries.asArray()) {
        std::string error;
        const std::optional<std::vector<FamilyInstance>> instances =
            expand(entry, lists, {}, error);
        if (!instances) {
            return origin + ": " + error;
        }
        for (const FamilyInstance& instance : *instances) {
            // A non-empty result from the visitor stops everything, but instances visited before
            // it keep their effect.
            std::string failure = visit(instance);
            if (!failure.empty()) {
                return failure;
            }
        }
    }
    return {};
}

// Each file must hold an array under the key. Files are handled in the given order, and the first
// failure ends the walk.
std::string Family::expandFiles(
    const std::vector<std::string>& files, const std::string& key, const BindingLists& lists,
    const std::function<std::string(const FamilyInstance&, const std::string& path)>& visit) {
    for (const std::string& path : files) {
        std::string error;
        const std::optional<RecipeValue> file = RecipeValue::parseFile(path, error);
        const RecipeValue* entries = file ? file->find(key) : nullptr;
        if (!entries || !entries->isArray()) {
            return file ? path + ": needs a \"" + key + "\" array" : error;
        }
        std::string failure =
            expandEach(*entries, lists, path,
                       [&](const FamilyInstance& instance) { return visit(instance, path); });
        if (!failure.empty()) {
            return failure;
        }
    }
    return {};
}

RecipeValue Family::substitute(const RecipeValue& value, const Bindings& bindings) {
    if (value.isString()) {
        const std::string& text = value.asString();
        // A string that is one placeholder and nothing else keeps the type of its value: with n =
        // 6, "{n}" becomes the number 6 while "x{n}" becomes the text "x6". The search for a
        // second brace sends "{a}{b}" to the text path, as does an unbound name.
        if (text.size() > 2 && text.front() == '{' && text.back() == '}' &&
            text.find('{', 1) == std::string::npos) {
            const auto bound = bindings.find(std::string_view(text).substr(1, text.size() - 2));
            if (bound != bindings.end()) {
                // A bound object or array may hold language choices of its own.
                return bound->second.isString() ? bound->second
                                                : substitute(bound->second, bindings);
            }
        }
        return RecipeValue(substituteText(text, bindings));
    }
    if (value.isArray()) {
        RecipeValue::Array array;
        array.reserve(value.asArray().size());
        for (const RecipeValue& element : value.asArray()) {
            array.push_back(substitute(element, bindings));
        }
        return RecipeValue(std::move(array));
    }
    if (value.isObject()) {
        const auto language = bindings.find("language");
        // With a language bound, a choice collapses to the member for that language, which is
        // itself substituted. Without one it stays an object with both members.
        if (language != bindings.end() && isLanguageChoice(value)) {
            return substitute(*value.find(language->second.asString()), bindings);
        }
        RecipeValue::Object object;
        for (const auto& [key, member] : value.asObject()) {
            // Only values are substituted; keys are copied as written, braces included.
            object.emplace(key, substitute(member, bindings));
        }
        return RecipeValue(std::move(object));
    }
    return value;
}

// The sets multiply in the order outer, each, range, lang, and a later source overrides an earlier
// one that binds the same name. Two "each" members, n from 1 to 3 and "lang" give 2 * 3 * 2 = 12
// instances, with the language changing fastest.
std::optional<std::vector<FamilyInstance>> Family::expand(const RecipeValue& entry,
                                                          const BindingLists& lists,
                                                          const Bindings& outer,
                                                          std::string& error) {
    // One starting set, even if empty, so an entry without any family members still yields exactly
    // one instance.
    std::vector<Bindings> members{outer};
    if (const RecipeValue* each = entry.find("each")) {
        const std::optional<std::vector<Bindings>> values = eachBindings(*each, lists, error);
        if (!values) {
            return std::nullopt;
        }
        members = combine(members, *values);
    }
    if (const RecipeValue* range = entry.find("range")) {
        const std::optional<std::vector<Bindings>> values = rangeBindings(*range, error);
        if (!values) {
            return std::nullopt;
        }
        members = combine(members, *values);
    }
    if (entry.boolOr("lang", false)) {
        // Two names are bound because they serve different uses: "language" selects the member of
        // a language choice, while "lang" is there for placeholders and reads "cn" where the other
        // reads "zh".
        members = combine(members, {Bindings{{"lang", "cn"}, {"language", "zh"}},
                                    Bindings{{"lang", "en"}, {"language", "en"}}});
    }
    if (const RecipeValue* where = entry.find("where"); where && where->isObject()) {
        // A set stays only if every name in "where" is bound and equal. Comparing as text lets the
        // number 3 match the string "3". A name that is not bound removes the set, so a misspelt
        // one empties the family.
        std::erase_if(members, [where](const Bindings& bindings) {
            for (const auto& [name, wanted] : where->asObject()) {
                const auto bound = bindings.find(name);
                if (bound == bindings.end() || textOf(bound->second) != textOf(wanted)) {
                    return true;
                }
            }
            return false;
        });
    }
    // Works on a copy, because the entry is const. The four control members are removed before
    // substitution, so they do not appear in the instances.
    RecipeValue body = entry;
    for (const char* key : {"each", "range", "lang", "where"}) {
        body.asObject().erase(std::string(key));
    }
    std::vector<FamilyInstance> instances;
    instances.reserve(members.size());
    for (Bindings& bindings : members) {
        // Must come before the next line, which moves the bindings away.
        RecipeValue value = substitute(body, bindings);
        instances.push_back(FamilyInstance{std::move(bindings), std::move(value)});
    }
    return instances;
}

}  // namespace contentgen
