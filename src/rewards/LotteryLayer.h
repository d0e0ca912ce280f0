#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Control.h"
#include "net/AnswerEcho.h"
#include "rewards/LotteryWheel.h"
#include "ui/OverlayHold.h"
#include "ui/OwedRecordLoad.h"
#include "ui/ScreenConnection.h"

namespace engine {
class Label;
class Node;
class PushButton;
class Sprite;
}  // namespace engine

// The full-screen prize wheel, stage 1 (type 0, open to everyone) or stage 2 (type 1, spun when
// the record's lottery entitlement is set, by itself as soon as it is). A spin accelerates,
// turns while "lottery" runs, lands on the sector the server chose, flies the coins, reloads
// the record and hands over to the stage-2 wheel. The decisions are LotteryWheel's.
class LotteryLayer : public engine::LayerColor {
public:
    static constexpr const char* kName = "LotteryLayer";
    static constexpr const char* kTimeOutKey = "TimeOutCount";
    static constexpr const char* kWinKey = "WaitFinal";
    static constexpr const char* kSheet = "texturelottery.plist";
    static constexpr const char* kSound = "lottery";
    static constexpr float kWinSeconds = 1.5f;

    static LotteryLayer* create(int type);

    using engine::LayerColor::init;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    // Starts a spin when the wheel is idle and the player may spin.
    void lottery();

    int getType() const { return type_; }
    const LotteryWheel& wheelState() const { return state_; }
    engine::Sprite* getWheel() const { return wheel_; }

private:
    explicit LotteryLayer(int type) : type_(type) {}

    std::string stageFile(const char* prefix, const char* suffix) const;
    void addBackground();
    void addWheel();
    void addCloseButton();
    void addHint(engine::Node& frame);
    void swallowTouches(engine::Node& node);
    void listenForEntitlement();

    void spinStarted(std::uint64_t token);
    void answered(std::uint64_t token, const ScreenConnection::Answer& answer,
                  const AnswerEcho::Sent& sent);
    void apply(LotteryWheel::Effect effect);
    void land();
    void win();
    void abort();
    void handOver();

    int type_;
    LotteryWheel state_;
    engine::RefPtr<engine::Timeline> lights_;
    engine::Sprite* wheel_ = nullptr;
    engine::Node* winHolder_ = nullptr;
    engine::PushButton* spinButton_ = nullptr;
    engine::Label* spinLabel_ = nullptr;
    engine::Node* hint_ = nullptr;
    // The record load the won coins owe, from the answer on: run after the coin flight, or at
    // once when the wheel goes before.
    std::shared_ptr<OwedRecordLoad> wonReload_;
    ScreenConnection connection_{this};
    // Holds the slot machine's auto and free spins while the wheel covers it.
    OverlayHold hold_;
};
