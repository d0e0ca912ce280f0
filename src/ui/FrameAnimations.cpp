/*
 * Builds sprite-frame animations on first use and hands out a new action over the cached animation
 * at each call. Both createFSAnimate overloads turn their parameters into a key and a frame list,
 * and animateFromCache does the rest. The key is the only link to the shared cache, so it has to
 * carry everything that shapes the animation.
 */
#include "ui/FrameAnimations.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"

namespace {

// The seconds as C's "%f" writes them: six decimals.
std::string secondsText(float seconds) {
    // The largest float takes 39 digits before the point, so with sign, point and six decimals it
    // still fits.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(seconds));
    return text;
}

// Four frames with pingPong give 1 2 3 4 3 2. With one or two frames the way back adds nothing,
// and a count of 0 or less gives an empty list.
std::vector<int> countedFrames(int frameCount, bool pingPong) {
    std::vector<int> frames;
    for (int frame = 1; frame <= frameCount; ++frame) {
        frames.push_back(frame);
    }
    if (pingPong) {
        for (int frame = frameCount - 1; frame >= 2; --frame) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// A new action over the animation cached under `key`, which is built from `frames` first
// when the cache lacks it.
engine::Animate* animateFromCache(const std::string& key, const char* prefix,
                                  const std::vector<int>& frames, float secondsPerFrame,
                                  std::string* keyOut) {
    // Written before the lookup, so the caller gets the key whether the animation was cached or is
    // built now.
    if (keyOut != nullptr) {
        *keyOut = key;
    }
    engine::AnimationCache& cache = *engine::AnimationCache::getInstance();
    engine::Animation* animation = cache.getAnimation(key);
    // On a hit the prefix, frames and seconds are not looked at; the cached animation counts as
    // equal because its key is.
    if (animation == nullptr) {
        animation = engine::Animation::create();
        for (int frame : frames) {
            animation->addSpriteFrameWithName(std::string(prefix) + "_" + std::to_string(frame) +
                                              ".png");
        }
        animation->setDelayPerUnit(secondsPerFrame);
        cache.addAnimation(animation, key);
    }
    return engine::Animate::create(animation);
}

}  // namespace

engine::Animate* FrameAnimations::createFSAnimate(const char* prefix, int frameCount,
                                                  float secondsPerFrame, bool pingPong,
                                                  std::string* key) {
    return animateFromCache(countedKey(prefix, frameCount, secondsPerFrame, pingPong), prefix,
                            countedFrames(frameCount, pingPong), secondsPerFrame, key);
}

engine::Animate* FrameAnimations::createFSAnimate(const char* prefix,
                                                  const std::vector<int>& frames,
                                                  float secondsPerFrame, std::string* key) {
    return animateFromCache(listedKey(prefix, frames, secondsPerFrame), prefix, frames,
                            secondsPerFrame, key);
}

// The next createFSAnimate with the same parameters finds no entry and builds the animation again.
void FrameAnimations::removeFSAnimate(const std::string& key) {
    engine::AnimationCache::getInstance()->removeAnimation(key);
}

// The pingPong digit keeps the two frame orders of one count apart in the cache.
std::string FrameAnimations::countedKey(const char* prefix, int frameCount, float secondsPerFrame,
                                        bool pingPong) {
    return std::string(prefix) + "_" + std::to_string(frameCount) + "_" +
           secondsText(secondsPerFrame) + "_" + (pingPong ? "1" : "0");
}

std::string FrameAnimations::listedKey(const char* prefix, const std::vector<int>& frames,
                                       float secondsPerFrame) {
    std::string key = std::string(prefix) + "_";
    // The order and repeats of the frames go into the key, so 1 2 3 and 1 3 2 are cached
    // separately.
    for (int frame : frames) {
        key += std::to_string(frame) + "_";
    }
    return key + secondsText(secondsPerFrame);
}
