#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

// The paylines drawn over the reels (916 x 552, its origin the lower-left corner of the visible
// cells): a static preview of the lines bet on, or the endless show of a spin's winning lines,
// in which all of them blink together and then each in turn while its winning symbols animate.
// Lines through a cell that was crossed before are moved aside, so that they stay apart.
class LineLayer : public engine::Node {
public:
    static constexpr float kWidth = 916.0f;
    static constexpr float kHeight = 552.0f;
    static constexpr float kCellHeight = 184.0f;
    static constexpr float kLineWidth = 8.0f;
    static constexpr std::uint8_t kDimOpacity = 153;
    static constexpr float kBlinkSeconds = 0.5f;
    // Each line shows alone for two blinks.
    static constexpr float kLineSeconds = 2.0f;
    static constexpr const char* kSegmentFrame = "game-line-circle.png";

    struct Hooks {
        // Animates (true) or stops (false) the elements of the given cells.
        std::function<void(const std::vector<int>& cells, bool play)> animateCells;
        // True while an overlay is open: the show makes no sound.
        std::function<bool()> quiet;
    };

    static LineLayer* create(Hooks hooks);
    bool init() override;

    // Draws `lines` (payline indexes) in order; with the spin's 15 `symbols` the win show runs,
    // without them the lines stay static. `elementCount` picks the wilds of the theme.
    void lineDraw(const std::vector<int>& lines, const std::vector<int>& symbols, int elementCount);
    // The preview of lines 0 to `lineCount` - 1.
    void lineDraw(int lineCount);
    void clear();
    // The payline indexes drawn now, in drawing order.
    const std::vector<int>& getLines() const { return lines_; }

    // The seconds after which the win show of `lineCount` lines repeats.
    static float showPeriod(int lineCount) {
        return kLineSeconds * static_cast<float>(lineCount) + kLineSeconds;
    }

private:
    explicit LineLayer(Hooks hooks) : hooks_(std::move(hooks)) {}
    // The five points of `line`, moved aside by the lines that crossed their cells before.
    std::vector<engine::Vec2> pointsOf(int line, std::map<int, int>& crossings) const;
    engine::Node* addSegment(const engine::Vec2& from, const engine::Vec2& to,
                             const engine::Color3B& color);
    void runShow(engine::Node& segment, int position, int count, bool first,
                 const std::vector<int>& cells);
    void playEffect(const char* name, float gain) const;

    Hooks hooks_;
    std::vector<int> lines_;
};
