#pragma once

#include <functional>
#include <string>

#include "engine/base/Color4B.h"

namespace engine {
class Label;
class Node;
class PushButton;
}  // namespace engine

// The pieces the settings family of popups shares: its texts, labels and buttons, and the swap
// of one popup for the next in the same parent.
class AccountWidgets {
public:
    AccountWidgets() = delete;

    // The button pictures and what their titles are outlined with.
    struct ButtonStyle {
        const char* frame;
        engine::Color4B outline;
    };
    static constexpr ButtonStyle kBlue{"common-btn-blues.png", {0, 77, 153, 255}};
    static constexpr ButtonStyle kGreen{"common-btn-greens.png", {23, 115, 23, 255}};
    static constexpr ButtonStyle kRed{"common-btn-reds.png", {153, 25, 0, 255}};
    static constexpr float kButtonTitleSize = 24.0f;
    static constexpr float kButtonOutlineWidth = 2.0f;

    // The string table's text of `key`.
    static std::string text(const std::string& key);
    // The Chinese picture of a pair on a Chinese device, else the English one.
    static std::string languageFrame(const std::string& chinese, const std::string& english);
    // A label in the popups' system font (regular weight).
    static engine::Label* label(const std::string& text, float size, const engine::Color4B& color);
    // A button titled with the text of `titleKey` on a nine-slice of the style's picture;
    // `onTap` runs on touch up inside. Named `name` so that it can be found.
    static engine::PushButton* button(const std::string& name, const std::string& titleKey,
                                      const ButtonStyle& style, float width, float height,
                                      std::function<void()> onTap);
    // Adds `next` (may be null: nothing happens then) to the parent of `current` and removes
    // `current` with clean-up. `current` must be in a parent.
    static void replace(engine::Node* current, engine::Node* next);
};
