#pragma once

#include <functional>
#include <limits>
#include <string>

namespace engine {
class Layer;
}  // namespace engine

// The game's one message box: a framed panel with the tour girl and a text, over everything on
// the running scene. It goes after its time or at the first tap anywhere, and then runs its
// onClose once; a newer message replaces it without running the old onClose. Main thread only.
class MessageBox {
public:
    static constexpr const char* kNodeName = "MyGlobalMsgBox";
    static constexpr int kZOrder = std::numeric_limits<int>::max();
    // How long refusals and failures stay, and gains with an amount.
    static constexpr float kRefusalSeconds = 1.0f;
    static constexpr float kGainSeconds = 2.0f;
    static constexpr float kBoxWidth = 888.0f;
    static constexpr float kMinimumBoxHeight = 500.0f;
    static constexpr float kFontSize = 36.0f;

    MessageBox() = delete;

    // Shows `text` (already localized) for `seconds`; returns the message layer, or null when no
    // scene is running (onClose then never runs).
    static engine::Layer* show(const std::string& text, float seconds,
                               std::function<void()> onClose);

private:
    static void close(engine::Layer& layer, const std::function<void()>& onClose);
};
