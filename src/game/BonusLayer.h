#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/ui/Control.h"
#include "game/BonusGame.h"
#include "game/BonusInfo.h"
#include "game/BonusRing.h"
#include "net/AnswerEcho.h"
#include "ui/OverlayHold.h"
#include "ui/ScreenConnection.h"

namespace engine {
class CharMapLabel;
class Label;
class PushButton;
class Sprite;
}  // namespace engine

// The bonus game over the slot machine: the ring of 24 boxes with its light, the eight bet
// bars, go, all-minus and all-plus, the chips and win read-outs, help and close. It takes every
// touch, holds the game scene below while it is shown, and leaves the decisions to BonusGame:
// this class runs the light and the sounds, sends the plays and shows what was settled.
class BonusLayer : public engine::LayerColor {
public:
    static constexpr const char* kName = "BonusLayer";
    static constexpr const char* kGoName = "Go";
    static constexpr const char* kAllMinusName = "AllMinus";
    static constexpr const char* kAllPlusName = "AllPlus";
    static constexpr const char* kBarName = "Bar%d";
    static constexpr const char* kBarLabelName = "Chips";
    static constexpr const char* kCloseName = "Close";
    static constexpr const char* kHelpName = "Help";
    static constexpr const char* kHelpOverlayName = "HelpOverlay";
    static constexpr const char* kChipsLabelName = "ChipsLabel";
    static constexpr const char* kWinLabelName = "WinLabel";
    static constexpr const char* kCurrentWinName = "CurrentWin";
    static constexpr const char* kLightName = "Light";
    static constexpr const char* kFinalGuardName = "FinalGuard";
    // The store key of the first visit, whose help opens by itself.
    static constexpr const char* kFirstVisitKey = "DE1A7489-E1A5-429E-A5E8-438262E776FE";
    static constexpr float kTimeOutSeconds = 60.0f;
    static constexpr float kFinalWaitSeconds = 1.5f;

    static BonusLayer* create(BonusInfo info);

    using engine::LayerColor::init;
    bool init(BonusInfo info);
    void onEnter() override;
    void onExit() override;

    void goplay();
    void funcBtnTouch(engine::Ref* sender, engine::Control::EventType event);
    bool betClick(int tag);
    void helpBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    const BonusGame& getGame() const { return game_; }
    std::size_t getMarkerCount() const { return markers_.size(); }

private:
    void buildBoard();
    void buildBars(float left, float bottom);
    void buildButtons(float centreX);
    engine::PushButton* addButton(const std::string& picture, const std::string& pressed, int tag,
                                  const char* name);
    void swallowEveryTouch(engine::Node& node);
    void showFirstVisitHelp();

    void sendPlay(const BonusGame::Play& play);
    void reloadThenPlay();
    void answered(std::uint64_t play, const ScreenConnection::Answer& answer,
                  const AnswerEcho::Sent& sent);
    void frame(float dt);
    void playStepSounds(bool stepped);
    void settled(const BonusGame::Settlement& settlement);
    void addMarkers(const BonusOutcome& outcome);
    // Reloads the player record, then shows the result popup or, without `showResult`, goes.
    void finish(bool showResult);
    void abort(const std::string& messageKey);
    void recovery();
    void setControlsEnabled(bool enabled);
    void startStripLight();
    void stopStripLight();
    void refreshLabels();
    void releaseResources();

    int gid_ = 0;
    float bet_ = 0.0f;
    std::string elems_;
    BonusGame game_;
    BonusRing::Positions boxPositions_{};
    int currentWin_ = 0;
    int spinSoundIndex_ = 0;
    unsigned startSoundId_ = 0;
    int soundStage_ = 0;
    int moveSoundCounter_ = 0;
    bool stopping_ = false;

    engine::Sprite* light_ = nullptr;
    engine::Sprite* stripLight_ = nullptr;
    engine::CharMapLabel* chipsLabel_ = nullptr;
    engine::Label* winLabel_ = nullptr;
    engine::Label* currentWinLabel_ = nullptr;
    std::array<engine::CharMapLabel*, BonusBars::kBars> barLabels_{};
    std::array<engine::PushButton*, BonusBars::kBars> barButtons_{};
    engine::PushButton* goButton_ = nullptr;
    engine::PushButton* allMinusButton_ = nullptr;
    engine::PushButton* allPlusButton_ = nullptr;
    // Children of the ring's parent, oldest first.
    std::vector<engine::Node*> markers_;
    ScreenConnection connection_{this};
    OverlayHold hold_;
};
