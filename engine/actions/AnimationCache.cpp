/*
 * Holds animations by name and fills itself from description files. A file is read in a fixed
 * order: its sprite sheets first, because frames are looked up by name in the sprite-frame cache,
 * then each animation, built and checked in full. Only when all of them are valid are they put
 * into the cache, so a bad entry leaves the cached animations as they were.
 */
#include "engine/actions/AnimationCache.h"

#include <cmath>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

// Null until the first getInstance() and again after destroyInstance().
AnimationCache* instance = nullptr;

bool isNumber(const Value& value) {
    return value.getType() == Value::Type::Integer || value.getType() == Value::Type::Double;
}

// A frame entry: the frame's name, or a dictionary with "frame" and "delayUnits".
bool addFrame(Animation& animation, const Value& entry) {
    if (entry.getType() == Value::Type::String) {
        return animation.addSpriteFrameWithName(entry.asString());
    }
    const ValueMap& frame = entry.asValueMap();
    const auto name = frame.find("frame");
    const auto units = frame.find("delayUnits");
    if (entry.getType() != Value::Type::Map || name == frame.end() ||
        name->second.getType() != Value::Type::String) {
        return false;
    }
    // A frame without its own units, like one given by name alone, counts as one unit.
    float delayUnits = 1.0f;
    if (units != frame.end()) {
        // Written as a negated comparison so that NaN is refused along with negative numbers.
        if (!isNumber(units->second) || !(units->second.asDouble() >= 0.0)) {
            return false;
        }
        delayUnits = static_cast<float>(units->second.asDouble());
    }
    return animation.addSpriteFrameWithName(name->second.asString(), delayUnits);
}

// Each setting is optional and, when absent, leaves the Animation's default: no delay, one loop,
// no restoring. A setting of the wrong type or out of range rejects the whole animation.
bool readSettings(Animation& animation, const ValueMap& description) {
    if (const auto delay = description.find("delayPerUnit"); delay != description.end()) {
        if (!isNumber(delay->second) || !(delay->second.asDouble() >= 0.0) ||
            !std::isfinite(delay->second.asDouble())) {
            return false;
        }
        animation.setDelayPerUnit(static_cast<float>(delay->second.asDouble()));
    }
    if (const auto loops = description.find("loops"); loops != description.end()) {
        // The range check comes before the cast to unsigned, where a negative count would turn
        // into a huge one.
        if (loops->second.getType() != Value::Type::Integer || loops->second.asInt() < 1 ||
            loops->second.asInt() > 1'000'000) {
            return false;
        }
        animation.setLoops(static_cast<unsigned>(loops->second.asInt()));
    }
    if (const auto restore = description.find("restoreOriginalFrame");
        restore != description.end()) {
        if (restore->second.getType() != Value::Type::Bool) {
            return false;
        }
        animation.setRestoreOriginalFrame(restore->second.asBool());
    }
    return true;
}

// A file without sheets is valid, as its frames may already be cached. Loading stops at the first
// sheet that fails, and the sheets before it are not taken back out.
bool loadSheets(const ValueMap& file) {
    const auto sheets = file.find("spriteSheets");
    if (sheets == file.end()) {
        return true;
    }
    if (sheets->second.getType() != Value::Type::Vector) {
        return false;
    }
    for (const Value& sheet : sheets->second.asValueVector()) {
        if (sheet.getType() != Value::Type::String ||
            !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.asString())) {
            return false;
        }
    }
    return true;
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!instance) {
        instance = new AnimationCache();
    }
    return instance;
}

// Drops the cache's references to its animations; a later getInstance() starts with an empty
// cache.
void AnimationCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    animations_[name] = animation;
}

// The pointer is not retained for the caller, who must hold a reference to keep the animation past
// its removal or replacement.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    const auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

// Returns null if the frame list is missing, a frame cannot be added or a setting is invalid; the
// partly built animation is then left to the autorelease.
Animation* AnimationCache::animationFrom(const Value& description) {
    const ValueMap& settings = description.asValueMap();
    const auto frames = settings.find("frames");
    if (description.getType() != Value::Type::Map || frames == settings.end() ||
        frames->second.getType() != Value::Type::Vector) {
        return nullptr;
    }
    Animation* animation = Animation::create();
    for (const Value& entry : frames->second.asValueVector()) {
        if (!addFrame(*animation, entry)) {
            return nullptr;
        }
    }
    return readSettings(*animation, settings) ? animation : nullptr;
}

bool AnimationCache::addAnimationsWithFile(const std::string& file) {
    const std::optional<ValueMap> contents = FileUtils::getInstance()->getValueMapFromFile(file);
    if (!contents || !loadSheets(*contents)) {
        return false;
    }
    const auto animations = contents->find("animations");
    if (animations == contents->end() || animations->second.getType() != Value::Type::Map) {
        return false;
    }
    // Staging list that holds a reference to each finished animation until the whole file has
    // proved valid.
    std::vector<std::pair<std::string, RefPtr<Animation>>> loaded;
    for (const auto& [name, description] : animations->second.asValueMap()) {
        Animation* animation = animationFrom(description);
        if (!animation) {
            return false;
        }
        loaded.emplace_back(name, animation);
    }
    // Nothing can be rejected from here on. A name already in the cache gets the new animation.
    for (const auto& [name, animation] : loaded) {
        addAnimation(animation.get(), name);
    }
    return true;
}

}  // namespace engine
