#pragma once

#include <string>

#include "ui/ResourceNames.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

struct PlayerNotice;

// The side box that slides in at the middle of the right edge to tell of another player's big
// win or tournament prize: the layout "home-sidebox.csb" with its timeline, played once, after
// which the box removes itself. It takes no touches.
class NoticeSideBox {
public:
    static constexpr const char* kLayoutFile = ResourceNames::kNoticeSideBox;

    NoticeSideBox() = delete;

    // Makes the connection keeper show its notices in this box.
    static void install();
    // Adds the box for `notice` to `scene` and returns it; null (nothing shown) when the layout
    // or its timeline cannot be loaded, or lacks "Panel_1/Image_1".
    static engine::Node* show(engine::Scene& scene, const PlayerNotice& notice);
    // A whole amount without a decimal point, any other with two digits after it.
    static std::string prizeText(double prize);

private:
    static void fillContent(engine::Node& image, const PlayerNotice& notice);
};
