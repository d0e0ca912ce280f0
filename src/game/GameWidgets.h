#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "ui/SystemFontWeight.h"

namespace engine {
class Label;
class LayerColor;
class NineSliceSprite;
class PushButton;
class Sprite;
}  // namespace engine

// The pieces the slot machine's views are made of: sprites and nine-slices of the loaded
// sheets (a missing frame is one "missing" line and an empty sprite, or no nine-slice), labels in
// the system font, localized texts and buttons.
class GameWidgets {
public:
    GameWidgets() = delete;

    static engine::Sprite* sprite(const std::string& frame);
    // A colour layer drawn with the white frame of the game's sheet, so that it batches with
    // the sheet's pictures around it.
    static engine::LayerColor* colorLayer(const engine::Color4B& color, float width, float height);
    // Null when the frame is missing; callers skip it.
    static engine::NineSliceSprite* nineSlice(const std::string& frame, const engine::Rect& insets,
                                              const engine::Size& size);
    static engine::Label* label(const std::string& text, bool bold, SystemFontWeight weight,
                                float size);
    // The same, with an outline.
    static engine::Label* outlined(const std::string& text, bool bold, SystemFontWeight weight,
                                   float size, const engine::Color3B& outline, float width);
    static void setOutline(engine::Label& label, const engine::Color3B& outline, float width);
    // The text of `key` in the interface language.
    static std::string text(const std::string& key);
    // A button of `size` over a nine-slice background with a centred title (may be null).
    static engine::PushButton* button(const std::string& frame, const engine::Rect& insets,
                                      const engine::Size& size, engine::Label* title);
};
