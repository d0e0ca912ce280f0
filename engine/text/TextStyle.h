#pragma once

#include "engine/base/Color4B.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextAlignment.h"

namespace engine {

// How a text is drawn, in pixels of the texture it goes into.
struct TextStyle {
    FontFace face;
    int pixelSize = 0;
    Color4B color;
    // 0: no outline. An outline widens every line by twice its width and the block by as much.
    int outlinePixels = 0;
    Color4B outlineColor{0, 0, 0, 255};
};

// The box a text is laid out in, in pixels.
struct TextBox {
    // 0: as wide as the widest line, which breaks only at newlines.
    int width = 0;
    // 0: as tall as the lines; otherwise lines beyond the box are cut off.
    int height = 0;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
    // A line may break between any two characters (names), not only between words.
    bool breakAnywhere = false;
};

}  // namespace engine
