#pragma once

namespace engine {
class CharMapLabel;
class Node;
class Sprite;
}  // namespace engine

// The level picture of the level popups with the level digits on it, near the top of the
// window.
struct LevelBadge {
    engine::Sprite* picture = nullptr;
    engine::CharMapLabel* digits = nullptr;

    static LevelBadge addTo(engine::Node& window);
    void showLevel(unsigned level);
};
