#pragma once

#include <cstdint>

namespace engine {
class CharMapLabel;
class Node;
class Sprite;
}  // namespace engine

// The reward row of the level popups: the coin icon and coin digits from the left, the status
// points picture and digits from the right, centred on the window's middle.
struct LevelRewardRow {
    engine::Sprite* coinIcon = nullptr;
    engine::CharMapLabel* coins = nullptr;
    engine::CharMapLabel* statusPoints = nullptr;
    engine::Sprite* statusPicture = nullptr;

    static LevelRewardRow addTo(engine::Node& window, float y);
    // Shows the amounts and places the points picture beside its digits again.
    void show(std::uint64_t rewardCoins, std::uint32_t rewardStatusPoints);
};
