/*
 * Draws paylines as chains of straight segments and, for a win, gives each segment an endless
 * action that plays the show. lineDraw clears the layer, asks pointsOf for a line's five points
 * and joins them through addSegment; runShow is added only when symbols are given. There is no
 * central clock: the segments stay in step because they start together and their loops are equally
 * long. The hooks connect the show to the reels and to the sound's mute condition.
 */
#include "game/LineLayer.h"

#include <cmath>
#include <numbers>

#include "device/AudioEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/GameWidgets.h"
#include "game/WinLines.h"

namespace {

const engine::Rect kSegmentInsets{{4.0f, 3.0f}, {1.0f, 2.0f}};
// The centre of row 0 in cell heights above the bottom edge: rows 0, 1 and 2 lie at y = 460, 276
// and 92.
constexpr float kMiddleRow = 2.5f;
constexpr float kInnerReelX = 90.0f;
constexpr float kReelPitch = 184.0f;
constexpr const char* kAllLinesEffect = "spinresultall";
constexpr const char* kLineEffect = "spinresult";
constexpr float kLineEffectGain = 0.5f;

// Two rounds of 0.5 s up and 0.5 s down take 2 s, which must equal kLineSeconds, or the lines'
// turns would overlap or leave gaps.
engine::FiniteTimeAction* blink() {
    return engine::Repeat::create(
        engine::Sequence::create(
            engine::FadeTo::create(LineLayer::kBlinkSeconds, 255),
            engine::FadeTo::create(LineLayer::kBlinkSeconds, LineLayer::kDimOpacity)),
        2);
}

}  // namespace

LineLayer* LineLayer::create(Hooks hooks) {
    auto* layer = new LineLayer(std::move(hooks));
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LineLayer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize({kWidth, kHeight});
    setCascadeOpacityEnabled(true);
    return true;
}

// Does not call animateCells, so cells that are animating at this moment are not stopped from
// here.
void LineLayer::clear() {
    removeAllChildren();
    lines_.clear();
}

// A count of zero or less gives an empty list, which just clears the layer.
void LineLayer::lineDraw(int lineCount) {
    std::vector<int> lines;
    for (int line = 0; line < lineCount; ++line) {
        lines.push_back(line);
    }
    lineDraw(lines, {}, 0);
}

void LineLayer::lineDraw(const std::vector<int>& lines, const std::vector<int>& symbols,
                         int elementCount) {
    clear();
    lines_ = lines;
    // Shared by all lines of this drawing and counted in drawing order, so a line's offset depends
    // on the lines drawn before it.
    std::map<int, int> crossings;
    const int count = static_cast<int>(lines.size());
    for (int position = 0; position < count; ++position) {
        const int line = lines[static_cast<std::size_t>(position)];
        const std::vector<engine::Vec2> points = pointsOf(line, crossings);
        const engine::Color3B color = WinLines::getLineColor(line);
        std::vector<int> cells;
        if (!symbols.empty()) {
            cells = WinLines::winningCells(WinLines::getLineIdxes(line), symbols, elementCount);
        }
        for (std::size_t j = 0; j + 1 < points.size(); ++j) {
            engine::Node* segment = addSegment(points[j], points[j + 1], color);
            if (!symbols.empty()) {
                runShow(*segment, position, count, j == 0, cells);
            }
        }
    }
}

std::vector<engine::Vec2> LineLayer::pointsOf(int line, std::map<int, int>& crossings) const {
    const WinLines::Rows rows = WinLines::getLineIdxes(line);
    std::vector<engine::Vec2> points;
    float y = 0.0f;
    for (int reel = 0; reel < WinLines::kReels; ++reel) {
        const int row = rows[static_cast<std::size_t>(reel)];
        // Counted from 1 for each cell, also where y is kept below, so later lines through the
        // cell still move aside.
        const int crossing = ++crossings[row * WinLines::kReels + reel];
        const float offset = WinLines::spreadOffset(crossing);
        // On a level run y keeps the offset of the run's first cell. A new offset at each reel
        // would tilt a line that should be flat.
        if (reel == 0 || row != rows[static_cast<std::size_t>(reel - 1)]) {
            y = (kMiddleRow - static_cast<float>(row)) * kCellHeight + offset;
        }
        float x = kInnerReelX + kReelPitch * static_cast<float>(reel) + offset;
        // The ends are pinned to the layer's edges without an offset; the inner reels stand at x =
        // 274, 458 and 642 plus theirs.
        if (reel == 0) {
            x = 0.0f;
        } else if (reel == WinLines::kReels - 1) {
            x = kWidth;
        }
        points.push_back({x, y});
    }
    return points;
}

engine::Node* LineLayer::addSegment(const engine::Vec2& from, const engine::Vec2& to,
                                    const engine::Color3B& color) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    engine::Node* segment = engine::Node::create();
    segment->setCascadeOpacityEnabled(true);
    segment->setContentSize({length, kLineWidth});
    // The pivot is the middle of the left end, so the rotation turns the segment about `from`.
    segment->setAnchorPoint({0.0f, 0.5f});
    segment->setPosition(from);
    // atan2 counts counter-clockwise in radians, the node clockwise in degrees, hence the minus: a
    // rise of 184 over 184 gives -45.
    segment->setRotation(-std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>);
    // One line width longer than the distance, so that neighbouring bars overlap at the bends and
    // leave no notch.
    if (engine::NineSliceSprite* bar = GameWidgets::nineSlice(kSegmentFrame, kSegmentInsets,
                                                              {length + kLineWidth, kLineWidth})) {
        bar->setColor(color);
        bar->setPosition(length / 2, kLineWidth / 2);
        segment->addChild(bar);
    }
    addChild(segment);
    return segment;
}

void LineLayer::runShow(engine::Node& segment, int position, int count, bool first,
                        const std::vector<int>& cells) {
    // Starts where each blink ends, so the first round looks like the later ones.
    segment.setOpacity(kDimOpacity);
    // A line's four segments run the same show, so only the first one drives the cells.
    auto* start = engine::CallFunc::create([this, first, cells] {
        if (first && hooks_.animateCells) {
            hooks_.animateCells(cells, true);
        }
        playEffect(kLineEffect, kLineEffectGain);
    });
    auto* end = engine::CallFunc::create([this, first, cells] {
        if (first && hooks_.animateCells) {
            hooks_.animateCells(cells, false);
        }
    });
    // The waits before and after a line's turn add up to the same for every position. With three
    // lines, the second takes 2 s together, 2 s hidden, 2 s alone and 2 s hidden: 8 s, as
    // showPeriod(3) says.
    segment.runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { playEffect(kAllLinesEffect, 1.0f); }),
        engine::Show::create(), blink(), engine::Hide::create(),
        engine::DelayTime::create(kLineSeconds * static_cast<float>(position)),
        engine::Show::create(), start, blink(), end, engine::Hide::create(),
        engine::DelayTime::create(kLineSeconds * static_cast<float>(count - 1 - position)))));
}

void LineLayer::playEffect(const char* name, float gain) const {
    // Asked at every effect, so an overlay opened during the show silences it while the blinking
    // goes on.
    if (hooks_.quiet && hooks_.quiet()) {
        return;
    }
    AudioEngine::playEffectOneByOne(name, gain);
}
