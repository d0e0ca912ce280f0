#pragma once

#include <functional>

#include "lobby/BonusButtonRules.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

// What the lobby's bonus button shows in each state: the waiting picture, the looping state
// animations with their captions, and the time bonus countdown with its four-quarter bar. The
// content is children of the button, so that clearing the button stops their schedules.
class BonusButtonContent {
public:
    static constexpr const char* kTimeCountKey = "TimeCount";
    static constexpr const char* kTimeLabelName = "TimeLabel";
    static constexpr const char* kBarName = "TimeBar";
    static constexpr const char* kCollectFile = "collect-coin1.csb";
    static constexpr const char* kCollectName = "Collect";
    static constexpr float kFontSize = 30.0f;

    BonusButtonContent() = delete;

    // The waiting picture; `check` runs every second until the server time is known.
    static void showWaiting(engine::Node& button, std::function<void()> check);
    // The looping animation and caption of the Daily, Video, Spin and TimeBonus states.
    static void showOffer(engine::Node& button, BonusButtonState state);
    // The countdown to the next time bonus; `ended` runs once when it reaches zero.
    static void showCountdown(engine::Node& button, const BonusButtonDecision& decision,
                              int freeCoinCount, std::function<void()> ended);
    // Plays the collect animation once on the button; `done` runs at its last frame, after the
    // animation has gone. False when the animation file cannot be loaded (`done` not run).
    static bool playCollect(engine::Node& button, std::function<void()> done);

private:
    static engine::Label* caption(const std::string& text, float x, float y);
    static engine::Node* createBar(float percentage);
    static void setBarPercentage(engine::Node& bar, float percentage);
    static void scheduleLocalNotification(long seconds);
};
