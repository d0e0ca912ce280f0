/*
 * Tests how the harness taps a button by its path through the scene. One test shows that a good
 * tap presses and releases the button; the other runs a table of taps that can't land and checks
 * the failure text of each. The table cases share one fixture, so the screen is put back after
 * each case.
 */
#include <functional>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/ui/PushButton.h"
#include "tests/kit/KitFixture.h"

namespace {

class GameHarnessTapTest : public KitFixture {};

TEST_F(GameHarnessTapTest, ATapOnAShownEnabledButtonPressesIt) {
    EXPECT_TRUE(game_.tap("Panel/Spin"));
    EXPECT_EQ(game_.requestCount("spin"), 1u);
    EXPECT_FALSE(game_.engine().isTouching());
}

TEST_F(GameHarnessTapTest, ATapThatCannotHitFailsWithThePathAndTheReason) {
    // `arrange` spoils the screen just before the tap, and `reason` is the part of the failure
    // text after the path.
    struct Case {
        std::string label;
        std::string path;
        std::function<void()> arrange;
        std::string reason;
    };
    const Case cases[] = {
        {"missing leaf", "Panel/Spinn", [] {}, "no such node ('Panel' has no child 'Spinn')"},
        {"missing first name", "Lobby/Spin", [] {},
         "no such node (the scene has no child 'Lobby')"},
        {"hidden", "Panel/Spin", [this] { spin_->setVisible(false); }, "it is hidden"},
        {"hidden ancestor", "Panel/Spin", [this] { game_.find("Panel")->setVisible(false); },
         "its ancestor \"Panel\" is hidden"},
        {"disabled", "Panel/Spin", [this] { spin_->setEnabled(false); }, "the control is disabled"},
        {"takes no touches", "Panel/Spin", [this] { spin_->setTouchEnabled(false); },
         "the control takes no touches"},
        {"no listener", "Decoration", [] {}, "nothing claimed the touch"},
        {"covered", "Covered", [this] { game_.find("Cover")->setVisible(true); },
         "the touch was claimed by \"Cover\" instead"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        testCase.arrange();
        // Starts as true so that the check below passes only if tap() really returned false.
        bool tapped = true;
        // Passes only when the tap reports exactly one non-fatal failure whose text contains the
        // given string.
        EXPECT_NONFATAL_FAILURE(tapped = game_.tap(testCase.path),
                                "tap \"" + testCase.path + "\": " + testCase.reason);
        EXPECT_FALSE(tapped);
        EXPECT_FALSE(game_.engine().isTouching());
        // Undoes whatever any case may have changed, so the cases don't depend on their order.
        spin_->setVisible(true);
        spin_->setEnabled(true);
        spin_->setTouchEnabled(true);
        game_.find("Panel")->setVisible(true);
        game_.find("Cover")->setVisible(false);
    }
    // Counts over the whole table: not one of the taps sent a request.
    EXPECT_EQ(game_.requestCount("spin"), 0u);
}

}  // namespace
