#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "game/ThemeElement.h"

// The five reel strips of the machine, each a column of the theme's elements behind a clip,
// with copies of its first three cells on top so that a strip wrapped by one cycle looks the
// same: they turn while a spin waits and stop one after another on the server's symbols.
class ReelStrips {
public:
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr float kReelWidth = 180.0f;
    static constexpr float kReelGap = 4.0f;
    static constexpr float kCellHeight = 184.0f;
    static constexpr float kStartCycles = 8.0f;
    static constexpr float kStartSeconds = 2.0f;
    static constexpr float kCycleSeconds = 0.125f;
    // The strip overshoots by this much and bounces back.
    static constexpr float kBounce = 15.0f;
    static constexpr float kBounceSeconds = 0.125f;
    static constexpr const char* kFixKey = "PositionAutoFixed";
    static constexpr const char* kStopEffect = "spinstop";

    // The seconds from the stop order until reel `reel` stands (before its bounce): 2 to 4.
    static float stopSeconds(int reel) { return static_cast<float>(12 * reel + 48) / 24.0f; }

    // Builds the strips on `background` for theme `gid` with `elemnum` elements; `spinning`
    // tells the per-frame wrap whether the strips turn.
    void build(engine::Node& background, int gid, int elemnum, std::function<bool()> spinning);

    // The visible cells and their copies, cell index = row * 5 + reel.
    ThemeElement* cell(int index) const { return reelElements_[static_cast<std::size_t>(index)]; }
    ThemeElement* topCell(int index) const { return topElements_[static_cast<std::size_t>(index)]; }
    engine::Node* strip(int reel) const { return reels_[static_cast<std::size_t>(reel)]; }

    // Shows the server's symbols (numbered from 0) on the visible cells and their copies.
    void showSymbols(const std::vector<int>& symbols);
    // Starts all five strips turning.
    void run();
    // Stops the strips one after another; `landed(reel)` when each has bounced, `done` after the
    // last.
    void stop(std::function<void(int reel)> landed, std::function<void()> done);
    // Stops every strip where it is and puts it back at rest.
    void rest();
    // Stops the animation of all thirty elements.
    void stopElements();

private:
    void fixPosition(engine::Node& strip) const;

    int gid_ = 0;
    int elemnum_ = 0;
    float cycleHeight_ = 0.0f;
    std::function<bool()> spinning_;
    std::array<engine::Node*, kReels> reels_{};
    std::array<ThemeElement*, kReels * kRows> reelElements_{};
    std::array<ThemeElement*, kReels * kRows> topElements_{};
};
