#pragma once

#include "engine/base/Color4B.h"

namespace engine {

class GlyphAtlasPage;

// A glyph of a laid-out text: the rectangle of its picture in an atlas page and where its top
// left goes in the text's block (pixels, y downwards), in its colour (straight alpha).
struct PlacedGlyph {
    GlyphAtlasPage* page = nullptr;
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    Color4B color;
};

}  // namespace engine
