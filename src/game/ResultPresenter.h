#pragma once

#include <functional>
#include <string>

#include "game/SpinAnswer.h"

namespace engine {
class Node;
}  // namespace engine

// Shows what a spin won, in the game's order, as one sequence on the scene: the winning lines
// (2 s), the big win (1.6 s), new free spins (1.1 s) and a won bonus game (1.1 s), then the
// spin finishes. The three animations are theme-independent scene files played once in the
// middle of the scene.
class ResultPresenter {
public:
    static constexpr float kLinesSeconds = 2.0f;
    static constexpr float kBigWinSeconds = 1.6f;
    static constexpr float kFreeSpinSeconds = 1.1f;
    static constexpr float kBonusSeconds = 1.1f;
    static constexpr int kActionTag = 0x5250;
    static constexpr const char* kAnimationName = "WinAnimation";

    struct Hooks {
        std::function<void()> drawLines;
        std::function<void()> stopElements;
        // The won free spins are counted; the badge follows at the animation's end.
        std::function<void(int count)> freeSpinsWon;
        std::function<void()> freeSpinRefresh;
        std::function<void()> finish;
    };

    ResultPresenter() = delete;

    // Runs the sequence on `scene`; `winText` is the win label's text for the big win.
    static void present(engine::Node& scene, const SpinAnswer& answer, const std::string& winText,
                        Hooks hooks);
    // Plays "<name>-cn.csb" or "<name>-en.csb" once in the middle of `scene`, with `text` in the
    // node at `labelPath` (none when empty); `onEnd` at its last frame.
    static void playAnimation(engine::Node& scene, const std::string& name,
                              const std::string& labelPath, const std::string& text,
                              std::function<void()> onEnd);
};
