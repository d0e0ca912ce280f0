#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "ui/SystemFontWeight.h"

namespace engine {
class Label;
class Node;
class NineSliceSprite;
class PushButton;
class Sprite;
}  // namespace engine

// The pieces the reward popups build their cards from. A missing picture is logged by the
// engine's caches once and gives an empty node of the same role, so a popup still builds.
class RewardWidgets {
public:
    RewardWidgets() = delete;

    // The cap insets of the game's small buttons ("common-btn-*s.png").
    static constexpr engine::Rect kButtonInsets{32.0f, 29.0f, 1.0f, 2.0f};
    static constexpr const char* kPressMaskName = "MaskSprite";

    // The sprite of a sheet frame; an empty sprite when the frame is missing.
    static engine::Sprite* sprite(const std::string& frame);
    // A nine-slice sprite of a sheet frame at `size`; null when the frame is missing.
    static engine::NineSliceSprite* nineSlice(const std::string& frame, const engine::Rect& insets,
                                              const engine::Size& size);
    // `nineSlice`, or an empty node of `size` when the frame is missing: never null.
    static engine::Node* panel(const std::string& frame, const engine::Rect& insets,
                               const engine::Size& size);
    // A system-font label of the weight; `outline` width 0 for none.
    static engine::Label* label(const std::string& text, SystemFontWeight weight, float size,
                                const engine::Color4B& outline = {}, float outlineWidth = 0.0f);
    // Digits drawn from a character-map picture; an empty label when the picture is missing.
    static engine::Node* digits(const std::string& text, const std::string& picture, int width,
                                int height, char first);
    // A button of `size` on the nine-slice `frame`, grey while disabled, with an outlined caption.
    static engine::PushButton* button(const std::string& frame, const engine::Size& size,
                                      const std::string& caption, const engine::Color4B& outline);
    // `pieces` side by side without gap, each vertically centred, in a node as wide as they are
    // together and as high as the highest (nulls skipped).
    static engine::Node* row(std::initializer_list<engine::Node*> pieces);
    // A localized text of the string table.
    static std::string text(const std::string& key);
    // The pressed highlight of a card button ("MaskSprite"), added on touch down.
    static void addPressMask(engine::PushButton& button);
    static void removePressMask(engine::PushButton& button);
};
