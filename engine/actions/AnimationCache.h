#pragma once

#include <string>
#include <unordered_map>

#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace engine {

// The shared animations, by name (docs/formats.md, "Animations"). Main thread only.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Adds (or replaces) the animation under `name`.
    void addAnimation(Animation* animation, const std::string& name);
    // The animation, or null.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { animations_.clear(); }
    std::size_t getAnimationCount() const { return animations_.size(); }

    // Adds the animations of an animation file found through the search paths, after loading
    // the sprite sheets it names. False, adding nothing, when the file cannot be read, breaks
    // the format or names a frame the sprite-frame cache does not hold.
    bool addAnimationsWithFile(const std::string& file);

private:
    AnimationCache() = default;
    static Animation* animationFrom(const Value& description);

    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
