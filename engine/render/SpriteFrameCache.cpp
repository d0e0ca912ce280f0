/*
 * Reads sprite sheets and keeps their frames in one name table shared by all sheets. Loading
 * resolves the sheet's full path, stops early if that path is already recorded, parses the
 * property list, obtains the texture and then turns each description into a SpriteFrame. `sheets_`
 * records which names each path added, aliases included, and doubles as the list of loaded sheets;
 * removal by file walks it. The frame table holds the references, so a returned pointer must be
 * retained to outlive its entry.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

SpriteFrameCache* instance = nullptr;

// The numbers of a text such as "{{2,4},{30,40}}" or "{-1.5,0}", in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* cursor = text.c_str();
    // `strtof` leaves `end` at `cursor` when no number starts there, so braces and commas are
    // stepped over one character at a time. "{-1.5,0}" skips the brace, reads -1.5, skips the
    // comma, reads 0 and skips the last brace.
    while (*cursor != '\0') {
        char* end = nullptr;
        const float value = std::strtof(cursor, &end);
        if (end != cursor) {
            numbers.push_back(value);
            cursor = end;
        } else {
            ++cursor;
        }
    }
    return numbers;
}

std::optional<Rect> rectValue(const ValueMap& frame, std::string_view key) {
    const auto found = frame.find(key);
    if (found == frame.end()) {
        return std::nullopt;
    }
    const std::vector<float> numbers = numbersIn(found->second.asString());
    // Exactly four numbers are required, in the order x, y, width, height: "{{2,4},{30,40}}" is a
    // 30 by 40 region at (2, 4). A negative size is refused, a negative origin is not.
    if (numbers.size() != 4 || numbers[2] < 0.0f || numbers[3] < 0.0f) {
        return std::nullopt;
    }
    return Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<Vec2> pairValue(const ValueMap& frame, std::string_view key) {
    const auto found = frame.find(key);
    if (found == frame.end()) {
        return std::nullopt;
    }
    const std::vector<float> numbers = numbersIn(found->second.asString());
    // Signs are not checked, because an offset may point left or down.
    if (numbers.size() != 2) {
        return std::nullopt;
    }
    return Vec2{numbers[0], numbers[1]};
}

bool boolValue(const ValueMap& frame, std::string_view key) {
    const auto found = frame.find(key);
    return found != frame.end() && found->second.asBool();
}

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// The keys of the "frame" layout (formats 1 and 2) or of the "textureRect" layout (format 3).
std::optional<FrameGeometry> geometryOf(const ValueMap& frame) {
    // The presence of this one key picks the layout for all the others; the sheet's format number
    // is not consulted.
    const bool textureRectLayout = frame.contains("textureRect");
    const std::optional<Rect> rect = rectValue(frame, textureRectLayout ? "textureRect" : "frame");
    if (!rect) {
        return std::nullopt;
    }
    FrameGeometry geometry;
    geometry.rect = *rect;
    geometry.rotated = boolValue(frame, textureRectLayout ? "textureRotated" : "rotated");
    geometry.offset =
        pairValue(frame, textureRectLayout ? "spriteOffset" : "offset").value_or(Vec2{});
    const std::optional<Vec2> source =
        pairValue(frame, textureRectLayout ? "spriteSourceSize" : "sourceSize");
    geometry.originalSize = source ? Size{source->x, source->y} : rect->size;
    return geometry;
}

// The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::string textureFileFor(const std::string& plistPath, const ValueMap& sheet) {
    const auto metadata = sheet.find("metadata");
    if (metadata != sheet.end()) {
        const ValueMap& entries = metadata->second.asValueMap();
        const auto name = entries.find("textureFileName");
        // An empty name counts as no name and falls through to the one derived from the sheet.
        if (name != entries.end() && !name->second.asString().empty()) {
            return directoryOf(plistPath) + name->second.asString();
        }
    }
    const std::size_t dot = plistPath.rfind('.');
    const std::size_t slash = plistPath.rfind('/');
    // A dot counts only after the last slash: "ui/menu.plist" becomes "ui/menu.png", while
    // "art.v2/menu" has no extension and becomes "art.v2/menu.png".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) {
        instance = new SpriteFrameCache();
    }
    return instance;
}

void SpriteFrameCache::destroyInstance() {
    delete std::exchange(instance, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string fullPath = sheetPath(plist);
    if (fullPath.empty()) {
        return false;
    }
    // Keyed by full path, so different spellings that resolve to the same path count as one sheet.
    if (sheets_.contains(fullPath)) {
        return true;
    }
    const std::optional<ValueMap> sheet = readSheet(fullPath);
    if (!sheet) {
        return false;
    }
    // The sheet has to be parsed first, since its metadata may name the texture. If the texture
    // fails to load, nothing has been recorded and the call can be repeated.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileFor(fullPath, *sheet));
    return texture && addFrames(fullPath, *sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    const std::string fullPath = sheetPath(plist);
    if (fullPath.empty() || !texture) {
        return false;
    }
    // For a sheet already loaded the given texture is ignored; its frames keep the one they were
    // made with.
    if (sheets_.contains(fullPath)) {
        return true;
    }
    const std::optional<ValueMap> sheet = readSheet(fullPath);
    return sheet && addFrames(fullPath, *sheet, texture);
}

std::string SpriteFrameCache::sheetPath(const std::string& plist) {
    return FileUtils::getInstance()->fullPathOfResource(plist, MissingResource::SpriteSheet);
}

std::optional<ValueMap> SpriteFrameCache::readSheet(const std::string& fullPath) {
    std::optional<ValueMap> sheet = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    if (!sheet) {
        Log::warning("render", "sprite sheet is no property list: " + fullPath);
    }
    return sheet;
}

bool SpriteFrameCache::addFrames(const std::string& fullPath, const ValueMap& sheet,
                                 Texture2D* texture) {
    const auto frames = sheet.find("frames");
    if (frames == sheet.end() || frames->second.getType() != Value::Type::Map) {
        return false;
    }
    // This creates the entry that marks the sheet as loaded, so it comes after the check for a
    // "frames" dictionary. A sheet without one stays unloaded and can be tried again.
    std::vector<std::string>& names = sheets_[fullPath];
    for (const auto& [name, description] : frames->second.asValueMap()) {
        const std::optional<FrameGeometry> geometry = geometryOf(description.asValueMap());
        if (!geometry) {
            // One unreadable frame is left out without failing the rest of the sheet.
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, geometry->rect, geometry->rotated,
                                                 geometry->offset, geometry->originalSize);
        // Names are shared across sheets, so a later frame of the same name replaces the earlier
        // one.
        frames_[name] = frame;
        names.push_back(name);
        const auto aliases = description.asValueMap().find("aliases");
        if (aliases != description.asValueMap().end()) {
            for (const Value& alias : aliases->second.asValueVector()) {
                // An alias points to the same SpriteFrame object, and it is recorded too so that
                // it leaves together with its sheet.
                frames_[alias.asString()] = frame;
                names.push_back(alias.asString());
            }
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.contains(FileUtils::getInstance()->fullPathForFilename(plist));
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const auto sheet = sheets_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == sheets_.end()) {
        return;
    }
    // Holds the texture while the frames that refer to it are erased, so it is still valid when
    // passed to the TextureCache below. It stays null when none of the sheet's names is left, and
    // then the TextureCache is not asked.
    RefPtr<Texture2D> texture;
    for (const std::string& name : sheet->second) {
        const auto frame = frames_.find(name);
        // A name may already be gone, for example through `removeSpriteFrameByName`.
        if (frame != frames_.end()) {
            texture = frame->second->getTexture();
            frames_.erase(frame);
        }
    }
    sheets_.erase(sheet);
    // The screen's own sprites may still show the picture while it leaves.
    if (texture) {
        TextureCache::getInstance()->removeTextureWhenUnused(texture.get());
    }
}

// A frame added here is recorded under no sheet.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    frames_[name] = frame;
}

// The sheet still counts as loaded, so adding it again does not bring this frame back until the
// sheet itself has been removed.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

// Both tables are emptied together so that the sheets can be loaded again. Unlike removal by file,
// this does not ask the TextureCache to drop the textures.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) {
        Log::missing(MissingResource::SpriteFrame, name);
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    const auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

}  // namespace engine
