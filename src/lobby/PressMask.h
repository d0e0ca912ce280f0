#pragma once

#include <functional>

namespace engine {
class Node;
class PushButton;
}  // namespace engine

// The pressed look of the lobby's bar buttons: a child named "MaskSprite", made by
// `makeMask`, centred on the button from touch down until the touch ends in any way.
class PressMask {
public:
    static constexpr const char* kName = "MaskSprite";

    PressMask() = delete;

    static void attach(engine::PushButton& button, std::function<engine::Node*()> makeMask);
};
