/*
 * Turns the strips downwards in an endless loop and lands them on given symbols. build() has to
 * come first, since it creates the nodes the other methods use without a check. run() starts the
 * loop, showSymbols() writes the result into the cells in view at rest, and stop() or rest()
 * brings the strips back to y = 0. While a spin runs, a per-frame callback lifts a strip by one
 * cycle once it has sunk by a full one, which goes unseen because its top cells repeat its bottom
 * ones.
 */
#include "game/ReelStrips.h"

#include "device/AudioEngine.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/ClippingRectangleNode.h"

namespace {

std::size_t cellIndex(int row, int reel) {
    return static_cast<std::size_t>(row * ReelStrips::kReels + reel);
}

}  // namespace

// `elemnum` must be at least kRows: with fewer, the loop below would leave some of topElements_
// null.
void ReelStrips::build(engine::Node& background, int gid, int elemnum,
                       std::function<bool()> spinning) {
    gid_ = gid;
    elemnum_ = elemnum;
    // Negative because the strips travel down: 10 elements give -1840.
    cycleHeight_ = -(static_cast<float>(elemnum) * kCellHeight);
    spinning_ = std::move(spinning);
    const engine::Size& size = background.getContentSize();
    // 5 * 180 + 4 * 4 = 916. On a background 1000 wide the reels start at x = 42, and the first
    // two columns are centred at 132 and 316.
    const float reelsWidth = kReels * kReelWidth + (kReels - 1) * kReelGap;
    // One clip around the five strips: nothing is drawn in the gaps between them, and one
    // scissor keeps the reels' symbols in one batch.
    auto* clip = engine::ClippingRectangleNode::create(
        {{(size.width - reelsWidth) / 2, 0.0f}, {reelsWidth, size.height}});
    clip->setName("Reels");
    background.addChild(clip);
    for (int reel = 0; reel < kReels; ++reel) {
        // The column stands where the reel is; the strip moves inside it.
        engine::Node* column = engine::Node::create();
        column->setPosition((size.width - reelsWidth) / 2 + kReelWidth / 2 +
                                static_cast<float>(reel) * (kReelWidth + kReelGap),
                            size.height / 2);
        clip->addChild(column);
        engine::Node* strip = engine::Node::create();
        strip->setName("Reel" + std::to_string(reel));
        column->addChild(strip);
        reels_[static_cast<std::size_t>(reel)] = strip;
        for (int k = 0; k < elemnum + kRows; ++k) {
            ThemeElement* element = ThemeElement::create();
            // Each reel starts three elements further on, so neighbours differ. Element numbers
            // begin at 1: with 10 elements, reel 2 and k = 5 give (6 + 5) % 10 + 1 = 2.
            element->setInfo(gid, (kRows * reel + k) % elemnum + 1, elemnum);
            element->setPosition(0.0f, static_cast<float>(k - 1) * kCellHeight);
            strip->addChild(element);
            // k = 0 lies one cell below the centre and so belongs to the bottom row 2, k = 2 to
            // the top row 0. With 10 elements, k = 10 repeats k = 0 and stands exactly in its
            // place when the strip is one cycle down.
            if (k < kRows) {
                reelElements_[cellIndex(kRows - 1 - k, reel)] = element;
            } else if (k >= elemnum) {
                topElements_[cellIndex(kRows - 1 - (k - elemnum), reel)] = element;
            }
        }
        // The callback captures this object, which therefore must outlive the strip's schedule.
        strip->schedule([this, strip](float) { fixPosition(*strip); }, kFixKey);
    }
}

void ReelStrips::fixPosition(engine::Node& strip) const {
    if (!spinning_ || !spinning_()) {
        return;
    }
    const engine::Vec2 position = strip.getPosition();
    // With a cycle of -1840, a strip at -1850 goes to -10. One call takes off a single cycle at
    // most.
    if (position.y - cycleHeight_ <= 0.0f) {
        strip.setPosition(0.0f, position.y - cycleHeight_);
    }
}

void ReelStrips::showSymbols(const std::vector<int>& symbols) {
    // Cells and copies change together, or the symbols would jump at a wrap. A short list leaves
    // the remaining cells as they are, and surplus symbols are ignored.
    for (std::size_t i = 0; i < reelElements_.size() && i < symbols.size(); ++i) {
        reelElements_[i]->setInfo(gid_, symbols[i] + 1, elemnum_);
        topElements_[i]->setInfo(gid_, symbols[i] + 1, elemnum_);
    }
}

void ReelStrips::run() {
    for (engine::Node* strip : reels_) {
        strip->stopAllActions();
        const float cycle = cycleHeight_;
        // The start covers eight cycles in two seconds, slow at first; the callback then hands
        // over to the steady turn.
        strip->runAction(
            engine::Sequence::create(engine::EaseCircleActionIn::create(engine::MoveBy::create(
                                         kStartSeconds, {0.0f, kStartCycles * cycle})),
                                     engine::CallFunc::create([strip, cycle] {
                                         // An endless action cannot be a step of a sequence, so it
                                         // runs as one of its own until stopAllActions() ends it.
                                         strip->runAction(engine::RepeatForever::create(
                                             engine::MoveBy::create(kCycleSeconds, {0.0f, cycle})));
                                     })));
    }
}

void ReelStrips::stop(std::function<void(int reel)> landed, std::function<void()> done) {
    for (int reel = 0; reel < kReels; ++reel) {
        engine::Node* strip = reels_[static_cast<std::size_t>(reel)];
        strip->stopAllActions();
        // Reel 0 travels to 8 cycles below rest and reel 4 to 16, each less the bounce; with 10
        // elements reel 0 aims at -14735. Whole cycles matter: the wraps then leave the strip
        // showing the same cells as at -kBounce, where Place puts it.
        const float target = 2.0f * static_cast<float>(reel + 4) * cycleHeight_ - kBounce;
        const bool last = reel == kReels - 1;
        strip->runAction(engine::Sequence::create(
            // A move by the distance (not to the place), so that the wrap of the per-frame fix
            // carries over while it runs.
            engine::EaseCircleActionOut::create(
                engine::MoveBy::create(stopSeconds(reel), {0.0f, target - strip->getPosition().y})),
            engine::Place::create({0.0f, -kBounce}),
            engine::CallFunc::create([] { AudioEngine::playEffect(kStopEffect, 1.0f, false); }),
            engine::MoveBy::create(kBounceSeconds, {0.0f, kBounce}),
            engine::Place::create({0.0f, 0.0f}),
            engine::CallFunc::create([landed, done, reel, last] {
                if (landed) {
                    landed(reel);
                }
                if (last && done) {
                    done();
                }
            })));
    }
}

void ReelStrips::rest() {
    for (engine::Node* strip : reels_) {
        // This also drops a sequence begun by stop(), so its `landed` and `done` calls still to
        // come are not made.
        strip->stopAllActions();
        strip->setPosition(0.0f, 0.0f);
    }
}

void ReelStrips::stopElements() {
    for (std::size_t i = 0; i < reelElements_.size(); ++i) {
        reelElements_[i]->stop();
        topElements_[i]->stop();
    }
}
