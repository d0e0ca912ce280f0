/*
 * Checks the base control's event handlers, its state rules and its treatment of touches. The
 * fixture places a control that counts layout requests in a running scene, and handlers made by
 * logAs append readable entries to a shared log. Most event tests call sendActionsForControlEvents
 * directly with several event bits joined and then compare the log, so they cover delivery order
 * as well as selection. Only the last test sends a real tap through the dispatcher.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Control.h"

namespace {

using engine::Control;
using EventType = Control::EventType;
using State = Control::State;

// Counts the layout requests that state changes cause.
class CountingControl : public Control {
public:
    static CountingControl* create() { return engine::createAutoreleased<CountingControl>(); }
    // Replaces the base method without calling it, so a request is counted and no layout is
    // carried out.
    void needsLayout() override { ++layouts; }
    int layouts = 0;
};

class ControlTest : public ::testing::Test {
protected:
    ControlTest() {
        scene = harness.runScene(engine::Scene::create());
        control = CountingControl::create();
        control->setContentSize({100.0f, 50.0f});
        scene->addChild(control);
    }

    // The label is captured by value because the handler outlives this call. Each entry joins the
    // label to the numeric bit of the single event delivered, such as "up:32", and the sender must
    // be the fixture's control.
    Control::Handler logAs(const std::string& label) {
        return [this, label](Control* sender, EventType event) {
            EXPECT_EQ(sender, control);
            log.push_back(label + ":" + std::to_string(static_cast<unsigned>(event)));
        };
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    CountingControl* control = nullptr;
    std::vector<std::string> log;
};

TEST_F(ControlTest, HandlersHearOnlyTheEventsTheyWereAddedFor) {
    control->addTargetWithActionForControlEvents(
        nullptr, logAs("up"), EventType::TouchUpInside | EventType::TouchUpOutside);
    control->addTargetWithActionForControlEvents(nullptr, logAs("value"), EventType::ValueChanged);
    control->addTargetWithActionForControlEvents(nullptr, logAs("inside"),
                                                 EventType::TouchUpInside);
    // DragExit has no handler and so adds nothing to the log. The "up" handler was added for two
    // events but is called once, for the one that was sent.
    control->sendActionsForControlEvents(EventType::ValueChanged | EventType::TouchUpInside |
                                         EventType::DragExit);
    // Events in bit order (touch up inside 32 before value changed 256), handlers as added.
    EXPECT_EQ(log, (std::vector<std::string>{"up:32", "inside:32", "value:256"}));
}

TEST_F(ControlTest, RemovalTakesTheTargetsHandlersForTheNamedEventsOnly) {
    engine::Scene* owner = engine::Scene::create();
    control->addTargetWithActionForControlEvents(owner, logAs("owner"),
                                                 EventType::TouchDown | EventType::TouchUpInside);
    control->addTargetWithActionForControlEvents(nullptr, logAs("other"), EventType::TouchDown);
    // Only the owner's TouchDown registration goes; its TouchUpInside half and the other handler
    // for TouchDown must both survive.
    control->removeTargetWithActionForControlEvents(owner, EventType::TouchDown);
    control->sendActionsForControlEvents(EventType::TouchDown | EventType::TouchUpInside);
    EXPECT_EQ(log, (std::vector<std::string>{"other:1", "owner:32"}));
    log.clear();
    // A null target matches handlers of every target here: the owner's remaining handler goes too,
    // which leaves the log empty.
    control->removeTargetWithActionForControlEvents(
        nullptr, EventType::TouchDown | EventType::TouchUpInside);
    control->sendActionsForControlEvents(EventType::TouchDown | EventType::TouchUpInside);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlTest, AHandlerMayRemoveHandlersOrTheControlWhileEventsAreSent) {
    // TouchUpInside (32) is delivered before ValueChanged (256), so this handler runs first and
    // removes the second one before its turn. Taking the control out of its parent then drops the
    // last reference, so the control has to stay alive until sending has finished. The test does
    // not use the control afterwards.
    control->addTargetWithActionForControlEvents(
        nullptr,
        [this](Control* sender, EventType) {
            log.push_back("first");
            sender->removeTargetWithActionForControlEvents(nullptr, EventType::ValueChanged);
            sender->removeFromParent();
        },
        EventType::TouchUpInside);
    control->addTargetWithActionForControlEvents(nullptr, logAs("second"), EventType::ValueChanged);
    harness.stepFrames(1);  // the scene now holds the only reference
    control->sendActionsForControlEvents(EventType::TouchUpInside | EventType::ValueChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(ControlTest, TheStateFollowsDisabledThenHighlightedThenSelected) {
    struct Case {
        bool enabled;
        bool highlighted;
        bool selected;
        State expected;
    };
    const Case cases[] = {
        {true, false, false, State::Normal},    {true, false, true, State::Selected},
        {true, true, true, State::Highlighted}, {false, true, true, State::Disabled},
        {false, false, false, State::Disabled},
    };
    // One control goes through all the rows, so each row sets all three flags to replace what the
    // row before left behind.
    for (const Case& testCase : cases) {
        control->setEnabled(testCase.enabled);
        control->setHighlighted(testCase.highlighted);
        control->setSelected(testCase.selected);
        EXPECT_EQ(control->getState(), testCase.expected)
            << testCase.enabled << testCase.highlighted << testCase.selected;
    }
}

TEST_F(ControlTest, OnlyARealStateChangeAsksForALayout) {
    control->setEnabled(true);
    control->setHighlighted(false);
    // Enabled and not highlighted is already the starting state, so setting it again must cost
    // nothing.
    EXPECT_EQ(control->layouts, 0);
    control->setSelected(true);
    control->setSelected(true);
    control->setEnabled(false);
    // The first setSelected and the setEnabled each change the state, Normal to Selected to
    // Disabled; the repeated setSelected does not, which makes two requests.
    EXPECT_EQ(control->layouts, 2);
}

TEST_F(ControlTest, TheBaseControlDeclinesTouchesSoTheyFallThrough) {
    int heardBelow = 0;
    engine::EventListenerTouchOneByOne* below = engine::EventListenerTouchOneByOne::create();
    // Counts touches that get past the control. One tap on the control must arrive here exactly
    // once, which shows that the control did not claim it.
    below->setOnTouchBegan([&](engine::Touch&, engine::EventTouch&) {
        ++heardBelow;
        return false;
    });
    harness.director().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);
    harness.tap(control);
    EXPECT_EQ(heardBelow, 1);
}

}  // namespace
