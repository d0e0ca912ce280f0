#pragma once

#include <functional>

#include "engine/base/Vec2.h"
#include "ui/ResourceNames.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

// The coin flight that follows a reward: coins leave a point, fly in a straight line at 768
// points a second to the landing point, burst there once and hand control back. While they
// fly and burst, a layer over the running scene swallows every touch. The single object is the
// landing point itself, in world coordinates; the top bar sets it to its coin icon and it is
// (0, 0) until then. Main thread only.
class CoinPackage : public engine::Vec2 {
public:
    static constexpr const char* kParticleFile = ResourceNames::kCoinParticles;
    static constexpr const char* kBurstFile = ResourceNames::kCoinBurst;
    static constexpr const char* kSound = ResourceNames::kCoinPackageSound;
    // The design height: the coins cross the screen's height in one second.
    static constexpr float kPointsPerSecond = 768.0f;
    static constexpr int kLayerZOrder = 999;
    static constexpr const char* kLayerName = "CoinPackageLayer";

    static CoinPackage* getInstance();
    static void destroyInstance();

    CoinPackage(const CoinPackage&) = delete;
    CoinPackage& operator=(const CoinPackage&) = delete;

    // Starts a flight from `position` (world coordinates) and returns; `done` (may be empty)
    // runs once the touch-blocking layer has gone. Without a running scene nothing can show,
    // so `done` runs at once. Missing coin or burst files are logged and skipped: the flight
    // still ends and `done` still runs.
    void put(const engine::Vec2& position, std::function<void()> done);

private:
    CoinPackage() = default;

    static engine::Node* createCoins(const engine::Vec2& position);
    // The coins reached `landing`: the burst plays there, then the flight ends. Arguments by
    // value: removing the coins frees the action that called this.
    static void arrive(engine::Layer* layer, engine::Node* coins, engine::Vec2 landing,
                       std::function<void()> done);
    static void finish(engine::Layer* layer, const std::function<void()>& done);
};
