#pragma once

#include <string>
#include <vector>

namespace engine {
class Animate;
}  // namespace engine

// Frame-by-frame animations of numbered sprite frames: the frame n of prefix p is "p_n.png" in
// the shared sprite-frame cache. Each animation is built once and kept in the shared animation
// cache under a key made of its parameters, until `removeFSAnimate`. Main thread only.
class FrameAnimations {
public:
    FrameAnimations() = delete;

    // Frames 1 to `frameCount`; with `pingPong` followed by frames `frameCount` - 1 down to 2, so
    // that a loop runs 1...N...2 and back to 1 without doubling an end frame. The key is
    // "prefix_count_seconds_pingPong" ("coin_8_0.100000_1") and is stored in `key` when given.
    static engine::Animate* createFSAnimate(const char* prefix, int frameCount,
                                            float secondsPerFrame, bool pingPong,
                                            std::string* key = nullptr);
    // Exactly the listed frames, in order; the key is "prefix_" followed by each frame and "_",
    // then the seconds ("light_1_2_3_2_0.050000").
    static engine::Animate* createFSAnimate(const char* prefix, const std::vector<int>& frames,
                                            float secondsPerFrame, std::string* key = nullptr);
    // Forgets the animation; actions made from it keep playing.
    static void removeFSAnimate(const std::string& key);

    static std::string countedKey(const char* prefix, int frameCount, float secondsPerFrame,
                                  bool pingPong);
    static std::string listedKey(const char* prefix, const std::vector<int>& frames,
                                 float secondsPerFrame);
};
