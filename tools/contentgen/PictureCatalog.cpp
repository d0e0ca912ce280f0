/*
 * Collects the pictures of recipe files into one list. addFile reads the two arrays of a file,
 * addEntry expands each entry into its family instances and checks them, and checkUnique looks for
 * repeated names over all that was added, so it belongs after the last addFile.
 */
#include "tools/contentgen/PictureCatalog.h"

#include <set>

#include "tools/contentgen/Expression.h"

namespace contentgen {
namespace {

// A size member: a number or an "=expression" (after the family's variables went in).
std::optional<double> sizeValue(const RecipeValue& value) {
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    std::string error;
    const std::string& text = value.asString();
    // No variables are passed: this size is what later defines the canvas, so "w" and "h" have no
    // value yet. The message is dropped, because addEntry reports a bad size in its own words.
    return Expression::evaluate(!text.empty() && text.front() == '=' ? text.substr(1) : text, {},
                                error);
}

}  // namespace

bool PictureCatalog::addFile(const RecipeValue& file, const std::string& origin,
                             const BindingLists& lists, std::string& error) {
    const std::string sheet = file.stringOr("sheet", "");
    // The flag tells addEntry which kind it has: "pictures" go onto a sheet, "images" get a format
    // and kind instead. A file may hold either array, both or neither.
    for (const auto& [key, image] : {std::pair{"pictures", false}, std::pair{"images", true}}) {
        const RecipeValue* entries = file.find(key);
        if (!entries) {
            continue;
        }
        if (!entries->isArray()) {
            error = origin + ": \"" + key + "\" must be an array";
            return false;
        }
        for (const RecipeValue& entry : entries->asArray()) {
            if (!addEntry(entry, origin, sheet, image, lists, error)) {
                return false;
            }
        }
    }
    return true;
}

bool PictureCatalog::addEntry(const RecipeValue& entry, const std::string& origin,
                              const std::string& defaultSheet, bool image,
                              const BindingLists& lists, std::string& error) {
    const std::optional<std::vector<FamilyInstance>> instances =
        Family::expand(entry, lists, {}, error);
    if (!instances) {
        error = origin + ": " + error;
        return false;
    }
    for (const FamilyInstance& instance : *instances) {
        const RecipeValue& value = instance.value;
        PlacedPicture placed;
        placed.recipe.name = value.stringOr("name", "");
        placed.recipe.origin = origin;
        const RecipeValue* size = value.find("size");
        const RecipeValue* layers = value.find("layers");
        const bool sized = size && size->isArray() && size->asArray().size() == 2;
        // Both stay empty unless "size" is an array of exactly two, so the one test below covers a
        // missing size, a wrong shape and a bad expression.
        const std::optional<double> width = sized ? sizeValue(size->asArray()[0]) : std::nullopt;
        const std::optional<double> height = sized ? sizeValue(size->asArray()[1]) : std::nullopt;
        if (placed.recipe.name.empty() || !width || !height || !layers) {
            error = origin + ": a picture needs \"name\", \"size\": [w, h] and \"layers\" (" +
                    value.stringOr("name", "unnamed") + ")";
            return false;
        }
        placed.recipe.width = *width;
        placed.recipe.height = *height;
        placed.recipe.layers = *layers;
        if (image) {
            placed.format = value.stringOr("format", "png");
            placed.kind = value.stringOr("kind", "image");
            // A missing or non-numeric quality leaves the default of PlacedPicture in place.
            if (const RecipeValue* quality = value.find("quality");
                quality && quality->isNumber()) {
                placed.quality = static_cast<int>(quality->asNumber());
            }
        } else {
            // The entry's own sheet goes before the file's. The file's name is filled in with the
            // bindings of this instance, so one family can spread over several sheets.
            placed.sheet = value.stringOr(
                "sheet",
                Family::substitute(RecipeValue(defaultSheet), instance.bindings).asString());
            if (placed.sheet.empty()) {
                error = origin + ": picture '" + placed.recipe.name + "' names no sheet";
                return false;
            }
        }
        // Instances are added as they pass, so those before a failing one stay in the list.
        pictures_.push_back(std::move(placed));
    }
    return true;
}

bool PictureCatalog::checkUnique(std::string& error) const {
    std::set<std::string> frames;
    std::set<std::string> files;
    for (const PlacedPicture& picture : pictures_) {
        // Frames and image files have separate sets, so a frame and an image may share a name. Two
        // frames may not, even on different sheets.
        std::set<std::string>& names = picture.sheet.empty() ? files : frames;
        if (!names.insert(picture.recipe.name).second) {
            error =
                picture.recipe.origin + ": the name '" + picture.recipe.name + "' is used twice";
            return false;
        }
    }
    return true;
}

}  // namespace contentgen
