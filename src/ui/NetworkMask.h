#pragma once

#include <cstdint>
#include <limits>

#include "ui/ResourceNames.h"

namespace engine {
class LayerColor;
class Scene;
}  // namespace engine

// The wait mask over the running scene while masked requests are out. It swallows every touch
// from the moment it is shown, but stays clear (opacity 0, its loading animation hidden) until
// "DelayShow" after 1.5 s, so a quick answer never flashes it. Overlapping requests share one
// mask, which goes only when the last of them has answered. Main thread only.
class NetworkMask {
public:
    static constexpr const char* kNodeName = "MyNetworkLoadingMask";
    static constexpr const char* kDelayShowKey = "DelayShow";
    static constexpr const char* kLoadingFile = ResourceNames::kLoadingAnimation;
    static constexpr int kZOrder = std::numeric_limits<int>::max();
    static constexpr float kDelaySeconds = 1.5f;
    static constexpr std::uint8_t kShownOpacity = 204;

    static NetworkMask* getInstance();
    static void destroyInstance();
    // Makes the transport's masked requests show and remove this mask (NetworkMaskHooks).
    static void install();

    // One more masked request is out: the running scene gets the mask unless it has it.
    void show();
    // One masked request answered: the mask goes from the running scene after the last one.
    void remove();
    int outstanding() const { return outstanding_; }
    // The mask on the running scene, or null.
    static engine::LayerColor* find();

private:
    NetworkMask() = default;

    static void attachTo(engine::Scene& scene);

    int outstanding_ = 0;
};
