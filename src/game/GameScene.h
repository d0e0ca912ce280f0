#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Control.h"
#include "game/BetSelection.h"
#include "game/BottomBar.h"
#include "game/GameInfo.h"
#include "game/PendingSpins.h"
#include "game/ReelStrips.h"
#include "game/SpinAnswer.h"
#include "game/SpinStateMachine.h"
#include "game/TournamentRank.h"
#include "ui/Holdable.h"
#include "ui/ScreenConnection.h"

namespace engine {
class CharMapLabel;
class Sprite;
}  // namespace engine
class LineLayer;
class TournamentPanel;

// The slot machine of one theme: the background with five reels of three rows, the lines drawn
// over them, the bottom bar with the line and bet selectors (remembered per theme) and the spin
// button. A spin goes from the button to the balance through SpinStateMachine, which decides;
// the scene carries out its decisions (looks, music, requests, warnings). Overlays raise
// `holdCount` while they are open, so that auto and free spins pause behind them.
class GameScene : public engine::Scene, public Holdable {
public:
    using TournamentRank = ::TournamentRank;

    // The top bar's layer (CommonTopLayer), which holds everything of the machine.
    static constexpr const char* kLayerName = "TopLayer";
    static constexpr const char* kLinesName = "Lines";
    static constexpr const char* kFreeBadgeName = "FreeSpinBadge";
    static constexpr const char* kTimeOutKey = "TimeOutCount";
    static constexpr float kTimeOutSeconds = 60.0f;
    static constexpr float kPresentDelaySeconds = 0.5f;
    static constexpr const char* kSpinedEvent = "Spined";
    // The tournament panel's poll of "loadTournamentRank", 5 s after each answer.
    static constexpr const char* kTournamentPollKey = "LoadTournamentInfo";
    static constexpr float kTournamentPollSeconds = 5.0f;
    // Warnings, the bonus game and the paytable lie above the machine.
    static constexpr int kOverlayZOrder = 20;

    // Asks for the theme's game information and opens the game through the loading scene;
    // "NeedServer", "NeedLogin" or "LoadInfoFailed" in the message box otherwise.
    static void load(int gid);
    static GameScene* create(const GameInfo& info);
    // Releases the textures, sheets and effects of every theme's game.
    static void clearCache();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void spin();
    void stop(bool force);
    void hold();
    void freeSpinRefresh();
    void loadScatterAndBonus();
    void betRefreshLabel();
    // Asks for the theme's running tournament and, whatever the answer, again 5 s after it,
    // while the scene is on the screen.
    void autoLoadTournamentInfo();
    // The spin warning's "Retry": the reels rest, the machine rests with its controls enabled
    // and auto spin ends; the pending free spins and the record are reloaded, then it spins.
    void retryAfterWarning();

    void raiseHold() override;
    void releaseHold() override;

    void lineMinusBtnTouch();
    void lineAddBtnTouch();
    void betMinusBtnTouch();
    void betAddBtnTouch();
    void maxbetBtnTouchUpInside();
    void paytableBtnTouchUpInside();
    void spinBtnTouch();
    void autoSpinBtnTouchUpInside(int count);

    const GameInfo& getInfo() const { return info_; }
    const BetSelection& getSelection() const { return *selection_; }
    const SpinStateMachine& getMachine() const { return machine_; }
    int getHoldCount() const { return holdCount; }
    const ReelStrips& getReels() const { return reels_; }
    LineLayer* getLineLayer() const { return lineLayer; }
    TournamentPanel* getTournamentPanel() const { return tournamentPanel_; }
    const BottomBar& getBottomBar() const { return bottomBar_; }
    const std::map<int, int>& getSymbolHits() const { return symbolHits; }

private:
    explicit GameScene(GameInfo info) : info_(std::move(info)) {}
    void buildBackground();
    void buildFreeBadge();
    bool buildTournamentPanel();
    void wireControls();
    void applySelection(const char* effect);
    void showWarning(const std::string& key);
    void startSpin(const SpinStateMachine::Start& start);
    void playMusic(SpinStateMachine::Music music);
    void sendSpin(std::uint64_t spin, bool freeSpin);
    void spinAnswered(std::uint64_t spin, const SpinAnswer& answer);
    void reelLanded(int reel);
    void presentResults();
    void finishSpin();
    void applyStop(const SpinStateMachine::Stop& stopped);
    void follow(SpinStateMachine::Next next);
    // Reads the pending free spins and bonus game into the machine and the bet; `then` runs
    // with whether an answer came.
    void queryPending(std::function<void(const std::optional<PendingSpins>&)> then);
    void applyPending(const PendingSpins& pending);
    // Adds the bonus game's layer; false when it cannot be built.
    bool openBonusGame(const PendingSpins::BonusGame& bonus);
    void animateCells(const std::vector<int>& cells, bool play);
    double totalBet() const { return selection_->totalBet(); }

    GameInfo info_;
    std::optional<BetSelection> selection_;
    SpinStateMachine machine_;
    ReelStrips reels_;
    BottomBar bottomBar_;
    ScreenConnection connection_{this};
    engine::Node* layer_ = nullptr;
    engine::Node* background_ = nullptr;
    LineLayer* lineLayer = nullptr;
    engine::Sprite* freeBadge_ = nullptr;
    engine::Sprite* freePicture_ = nullptr;
    engine::CharMapLabel* freeCount_ = nullptr;
    TournamentPanel* tournamentPanel_ = nullptr;
    float playAreaHeight = 0.0f;
    int holdCount = 0;
    std::map<int, int> symbolHits;
    // The answer of the spin being shown.
    SpinAnswer shown_;
};
