#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/Family.h"
#include "tools/contentgen/PictureRecipe.h"
#include "tools/contentgen/RecipeValue.h"

namespace contentgen {

// A picture recipe with where it goes: a frame of a sprite sheet, or an image file of its own.
struct PlacedPicture {
    PictureRecipe recipe;
    // The sheet's name without ".plist" for frames; empty for image files.
    std::string sheet;
    // Image files: "png" (in the encrypted container) or "jpg"; the manifest kind of the file.
    std::string format;
    std::string kind;
    int quality = 90;
};

// Every picture of the recipe files in content/pictures: "pictures" (sheet frames, the sheet
// named by the file's "sheet" or the entry's own) and "images" (files), families expanded.
class PictureCatalog {
public:
    bool addFile(const RecipeValue& file, const std::string& origin, const BindingLists& lists,
                 std::string& error);
    // Fails when two pictures share a name: frames share one cache, files one folder.
    bool checkUnique(std::string& error) const;
    const std::vector<PlacedPicture>& pictures() const { return pictures_; }

private:
    bool addEntry(const RecipeValue& entry, const std::string& origin,
                  const std::string& defaultSheet, bool image, const BindingLists& lists,
                  std::string& error);

    std::vector<PlacedPicture> pictures_;
};

}  // namespace contentgen
