#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// The sprite frames of the loaded sprite sheets, by name. A sheet is a property list whose
// "frames" dictionary describes each frame and whose "metadata" names the texture (see
// docs/formats.md, "Sprite sheets").
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds the frames of a sheet found through the search paths, with the texture its metadata
    // names (beside the sheet; the sheet's name with ".png" when it names none). False when the
    // sheet or its texture cannot be read (a missing one is logged); a sheet already loaded is
    // not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames a sheet added; its texture leaves the TextureCache once nothing (no
    // sprite still shown) holds it.
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // The frame; null and one "missing" line when the cache holds none of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frame or null, without a log line: for callers that try a frame before another source.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    // The sheet's full path; empty, and logged, when there is no such file.
    static std::string sheetPath(const std::string& plist);
    static std::optional<ValueMap> readSheet(const std::string& fullPath);
    bool addFrames(const std::string& fullPath, const ValueMap& sheet, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Full path of each loaded sheet to the names it added.
    std::unordered_map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace engine
