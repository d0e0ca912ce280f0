/*
 * Checks which control events a button sends for a gesture, in what order, and when a touch passes
 * it by. The fixture writes the button's events and the touches reaching a listener behind it into
 * one log, so a test compares one list to learn both what the button heard and whether it
 * swallowed the touch. The table-driven tests share one button across their cases, so they reset
 * its state or end each gesture before the next case begins.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/PushButton.h"

namespace {

using engine::Control;
using engine::PushButton;
using engine::Vec2;
using EventType = Control::EventType;

// Expects a single event, not a combined mask. The switch has no default, so a compiler that warns
// about unhandled enumerators can point out a new event; a value matching no case gives "?".
std::string eventName(EventType event) {
    switch (event) {
        case EventType::TouchDown:
            return "TouchDown";
        case EventType::DragInside:
            return "DragInside";
        case EventType::DragOutside:
            return "DragOutside";
        case EventType::DragEnter:
            return "DragEnter";
        case EventType::DragExit:
            return "DragExit";
        case EventType::TouchUpInside:
            return "TouchUpInside";
        case EventType::TouchUpOutside:
            return "TouchUpOutside";
        case EventType::TouchCancel:
            return "TouchCancel";
        case EventType::ValueChanged:
            return "ValueChanged";
    }
    return "?";
}

// The mask for the logging handler. An event missing here would never reach the log, and the exact
// comparisons could not notice that it was sent.
constexpr EventType kEveryEvent =
    EventType::TouchDown | EventType::DragInside | EventType::DragOutside | EventType::DragEnter |
    EventType::DragExit | EventType::TouchUpInside | EventType::TouchUpOutside |
    EventType::TouchCancel | EventType::ValueChanged;

// A 200 x 100 button centred at (400, 300) inside a panel, logging every event with whether the
// button was highlighted at that moment; below it a fixed-priority listener that logs the touches
// falling through.
class PushButtonTest : public ::testing::Test {
protected:
    PushButtonTest() {
        scene = harness.runScene(engine::Scene::create());
        panel = engine::Node::create();
        scene->addChild(panel);
        button = PushButton::create();
        // With its centre at (400, 300) the button covers x 300 to 500 and y 250 to 350. The
        // points below and in the cases are chosen against these edges.
        button->setContentSize({200.0f, 100.0f});
        button->setPosition(400.0f, 300.0f);
        panel->addChild(button);
        button->addTargetWithActionForControlEvents(
            nullptr,
            [this](Control* sender, EventType event) {
                // The highlight is read during the callback, so the log also fixes its timing: it
                // is already on when TouchDown arrives and already off at TouchUpInside.
                log.push_back(eventName(event) + (sender->isHighlighted() ? "+" : ""));
            },
            kEveryEvent);
        engine::EventListenerTouchOneByOne* below = engine::EventListenerTouchOneByOne::create();
        below->setOnTouchBegan([this](engine::Touch&, engine::EventTouch&) {
            log.push_back("below");
            // Declining the touch means this listener does not follow it further, so a touch that
            // falls through adds one "below" and no more.
            return false;
        });
        // Priority 1 puts this listener behind the button's own: it hears a tap when the button
        // lets it pass and stays silent when the button swallows it.
        harness.director().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);
    }

    // The first two points lie within the button, the last two beyond its top edge at y = 350. Two
    // points on each side allow a move that does not cross the edge.
    const Vec2 inside{400.0f, 300.0f};
    const Vec2 alsoInside{480.0f, 340.0f};
    const Vec2 outside{400.0f, 500.0f};
    const Vec2 farOutside{700.0f, 500.0f};
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::Node* panel = nullptr;
    PushButton* button = nullptr;
    std::vector<std::string> log;  // "+" marks a highlighted button
};

TEST_F(PushButtonTest, GesturesSendTheirEventsInOrder) {
    enum class Step { Press, Move, Release, Cancel };
    // Release and Cancel leave the point empty, because the harness calls for them take no
    // position.
    struct Action {
        Step step;
        Vec2 point;
    };
    struct Case {
        std::string label;
        std::vector<Action> actions;
        std::vector<std::string> expected;
    };
    // A move that crosses the edge sends DragExit or DragEnter in place of DragOutside or
    // DragInside, not in addition. In "drag out and back in" the four moves therefore give four
    // events: exit, outside, enter, inside.
    const Case cases[] = {
        {"tap", {{Step::Press, inside}, {Step::Release, {}}}, {"TouchDown+", "TouchUpInside"}},
        {"drag inside",
         {{Step::Press, inside}, {Step::Move, alsoInside}, {Step::Release, {}}},
         {"TouchDown+", "DragInside+", "TouchUpInside"}},
        {"drag out and back in",
         {{Step::Press, inside},
          {Step::Move, outside},
          {Step::Move, farOutside},
          {Step::Move, alsoInside},
          {Step::Move, inside},
          {Step::Release, {}}},
         {"TouchDown+", "DragExit", "DragOutside", "DragEnter+", "DragInside+", "TouchUpInside"}},
        {"release outside",
         {{Step::Press, inside}, {Step::Move, outside}, {Step::Release, {}}},
         {"TouchDown+", "DragExit", "TouchUpOutside"}},
        {"cancel while inside",
         {{Step::Press, inside}, {Step::Cancel, {}}},
         {"TouchDown+", "TouchCancel"}},
        {"cancel while outside",
         {{Step::Press, inside}, {Step::Move, outside}, {Step::Cancel, {}}},
         {"TouchDown+", "DragExit", "TouchCancel"}},
    };
    for (const Case& testCase : cases) {
        log.clear();
        for (const Action& action : testCase.actions) {
            switch (action.step) {
                case Step::Press:
                    harness.press(action.point);
                    break;
                case Step::Move:
                    harness.moveTouch(action.point);
                    break;
                case Step::Release:
                    harness.release();
                    break;
                case Step::Cancel:
                    harness.cancelTouch();
                    break;
            }
        }
        EXPECT_EQ(log, testCase.expected) << testCase.label;
        // The final state is checked for each gesture because the next case presses the same
        // button. A press left over from one case would spoil the following one.
        EXPECT_FALSE(button->isHighlighted()) << testCase.label;
        EXPECT_FALSE(button->isPushed()) << testCase.label;
    }
}

TEST_F(PushButtonTest, AButtonThatCannotBeTouchedLetsTheTouchFallThrough) {
    struct Case {
        std::string label;
        std::function<void()> setUp;
        Vec2 point;
    };
    // The point (400, 351) misses the top edge at y = 350 by one unit. The other cases use points
    // within the unturned button, so there the changed state alone makes the touch pass.
    const Case cases[] = {
        {"disabled", [this] { button->setEnabled(false); }, inside},
        {"hidden", [this] { button->setVisible(false); }, inside},
        {"hidden parent", [this] { panel->setVisible(false); }, inside},
        {"outside the content", [] {}, Vec2{400.0f, 351.0f}},
        // Turned a quarter, the button is 100 wide: x = 480 lies in its old box only.
        {"outside once turned", [this] { button->setRotation(90.0f); }, Vec2{480.0f, 300.0f}},
    };
    for (const Case& testCase : cases) {
        // Earlier cases have changed the button or its panel, so the defaults are restored before
        // setUp runs. The log is cleared after setUp, which keeps anything sent by the change
        // itself out of the comparison.
        button->setEnabled(true);
        button->setVisible(true);
        button->setRotation(0.0f);
        panel->setVisible(true);
        testCase.setUp();
        log.clear();
        harness.tap(testCase.point);
        EXPECT_EQ(log, (std::vector<std::string>{"below"})) << testCase.label;
    }
}

TEST_F(PushButtonTest, ATouchableButtonSwallowsTheTouch) {
    harness.tap(button);
    // The missing "below" is the point of this test: the same tap would be logged by the listener
    // behind if the button let it through.
    EXPECT_EQ(log, (std::vector<std::string>{"TouchDown+", "TouchUpInside"}));
}

TEST_F(PushButtonTest, APressOnAButtonDisabledOrHiddenMeanwhileEndsAsACancel) {
    struct Case {
        std::string label;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"disabled", [this] { button->setEnabled(false); }},
        {"hidden", [this] { button->setVisible(false); }},
        {"parent hidden", [this] { panel->setVisible(false); }},
    };
    for (const Case& testCase : cases) {
        // Restored before the press, since a button still disabled or hidden from the last case
        // would not take it.
        button->setEnabled(true);
        button->setVisible(true);
        panel->setVisible(true);
        log.clear();
        harness.press(inside);
        // The change comes while the touch is down. The later move and release must add no drag or
        // touch-up events; the log accepts the cancel at the change itself or at a later step, as
        // long as it is sent once and unhighlighted.
        testCase.change();
        harness.moveTouch(alsoInside);
        harness.release();
        EXPECT_EQ(log, (std::vector<std::string>{"TouchDown+", "TouchCancel"})) << testCase.label;
        EXPECT_FALSE(button->isHighlighted()) << testCase.label;
    }
}

TEST_F(PushButtonTest, AButtonRemovedAndAddedAgainStillHearsTouches) {
    // Keeps the button alive between its removal from the panel and its return. The test that
    // leaves the scene in mid-press needs the same.
    const engine::RefPtr<PushButton> keep = button;
    button->removeFromParentAndCleanup(false);
    // While the button is out of the scene, the tap at its old place reaches the listener behind.
    // After it is added again, the same tap is swallowed.
    harness.tap(inside);
    panel->addChild(button);
    harness.tap(inside);
    EXPECT_EQ(log, (std::vector<std::string>{"below", "TouchDown+", "TouchUpInside"}));
}

TEST_F(PushButtonTest, LeavingTheSceneMidPressEndsThePressQuietly) {
    const engine::RefPtr<PushButton> keep = button;
    harness.press(inside);
    button->removeFromParentAndCleanup(false);
    // Highlight and push are cleared by the removal itself, while the touch is still down.
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isPushed());
    // The button returns before the finger lifts, yet it must not pick up the old touch again. The
    // release adds neither TouchUpInside nor TouchCancel, so TouchDown stays the sole entry.
    panel->addChild(button);
    harness.release();
    EXPECT_EQ(log, (std::vector<std::string>{"TouchDown+"}));
}

}  // namespace
