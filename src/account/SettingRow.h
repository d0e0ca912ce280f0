#pragma once

#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Touch;
}  // namespace engine

// One row of the settings list: its label on the left, its control (added by the list) on the
// right, and a press highlight. A touch that begins inside the row highlights it; lifting the
// finger inside plays the click and runs the row's action, lifting it outside only removes the
// highlight.
class SettingRow : public engine::LayerColor {
public:
    static constexpr const char* kHighlightName = "MaskSprite";
    static constexpr const char* kHighlightFrame = "window-store-click.png";
    static constexpr float kLabelSize = 30.0f;
    static constexpr float kLabelLeft = 32.0f;

    // The row of list entry `index` (0..5), named "Row_<index>" and labelled with the string
    // "SettingItem_<index>"; `shaded` rows have a dark background. `action` may be empty.
    static SettingRow* create(int index, const engine::Size& size, bool shaded,
                              std::function<void()> action);
    using engine::LayerColor::init;
    bool init(int index, const engine::Size& size, bool shaded, std::function<void()> action);

    static std::string nameOf(int index);

private:
    void addLabel(int index);
    void listenToTouches();
    bool contains(const engine::Touch& touch) const;
    void showHighlight();
    void removeHighlight();

    std::function<void()> action_;
};
