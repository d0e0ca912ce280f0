/*
 * Runs the slot machine of one theme, from the server's record to the last spin. A spin passes
 * through spin(), startSpin(), sendSpin(), spinAnswered(), presentResults() and finishSpin(), and
 * follow() closes the loop by starting the next one. The decisions lie in machine_: the scene
 * reports events to it and carries out what it returns. selection_ holds lines and bet, shown_ the
 * accepted answer being presented, and holdCount how many holds are raised. The spin's number
 * travels with its timeout and its request, so that a late one can be told from the current spin.
 */
#include "game/GameScene.h"

#include <algorithm>
#include <cstdio>

#include "app/LoadingScene.h"
#include "device/AdUtils.h"
#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "engine/base/RefPtr.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/ui/PushButton.h"
#include "game/AutoSpinMenu.h"
#include "game/BankHint.h"
#include "game/BetItems.h"
#include "game/BonusLayer.h"
#include "game/GameInfoReader.h"
#include "game/GameResources.h"
#include "game/GameWidgets.h"
#include "game/HoldableButton.h"
#include "game/LineLayer.h"
#include "game/PaytableLayer.h"
#include "game/PendingSpinsReader.h"
#include "game/ResultPresenter.h"
#include "game/SpinAnswerReader.h"
#include "game/SpinWarningLayer.h"
#include "game/Theme.h"
#include "game/ThemeSettings.h"
#include "game/TournamentPanel.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/MenuScene.h"
#include "net/AnswerDocument.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "ui/CommonUtils.h"

namespace {

constexpr const char* kPresentKey = "PresentResults";
constexpr float kMusicVolume = 0.8f;
constexpr float kSymbolEffectGain = 0.3f;
// The highest auto spin count written as a number: 200 shows "200", 201 shows the "UntilBonus"
// text.
constexpr int kAutoCountShown = 200;
constexpr float kBadgeRaise = 15.0f;
constexpr float kBadgeGap = 8.0f;
constexpr float kBadgeShift = 4.0f;

// The mask is 57 high whatever the button's height, and half of the height left over comes off the
// width, the margin of one end. A button of 100 by 77 gets a mask of 90 by 57.
HoldableButton::Mask barMask(const engine::PushButton& button, bool mirrored) {
    const engine::Size size = button.getContentSize();
    return {"game-bottom-click1.png",
            {{28.0f, 28.0f}, {1.0f, 1.0f}},
            {size.width - (size.height - 57.0f) / 2, 57.0f},
            mirrored};
}

// Here the margin comes off both ends, so the whole spare height is subtracted: 100 by 77 gives 80
// by 57.
HoldableButton::Mask wideMask(const engine::PushButton& button) {
    const engine::Size size = button.getContentSize();
    return {"game-bottom-click2.png",
            {{30.0f, 28.0f}, {2.0f, 1.0f}},
            {size.width - (size.height - 57.0f), 57.0f},
            false};
}

// The same rule as wideMask() with a height of 119; a button as wide as it is high gets a square
// mask of 119 by 119.
HoldableButton::Mask spinMask(const engine::PushButton& button) {
    const engine::Size size = button.getContentSize();
    return {"game-bottom-click3.png",
            {{59.0f, 59.0f}, {1.0f, 1.0f}},
            {size.width - (size.height - 119.0f), 119.0f},
            false};
}

}  // namespace

void GameScene::load(int gid) {
    if (Server::getServerTime() <= 0) {
        CommonUtils::showMsg(GameWidgets::text("NeedServer"), 1.0f, nullptr);
        return;
    }
    if (Server::getIDCode().empty()) {
        CommonUtils::showMsg(GameWidgets::text("NeedLogin"), 1.0f, nullptr);
        return;
    }
    // The answer opens a new scene whatever screen runs by then, so it is tied to no screen.
    Server::connect(
        "loadGameInfo",
        {{"me", Server::getIDCode()},
         {"gid", std::to_string(gid)},
         {"lt", std::to_string(engine::UnixClock::current().nowSeconds())}},
        [gid](bool ok, const std::string& json) {
            // When the call failed, its json is not parsed; a failed call and a record the reader
            // refuses then end in the same message.
            const AnswerDocument document(ok ? json : std::string());
            const std::optional<GameInfo> info = GameInfoReader::read(document.root(), gid);
            if (!info) {
                CommonUtils::showMsg(GameWidgets::text("LoadInfoFailed"), 1.0f, nullptr);
                return;
            }
            // The record is copied into the factory, because the local optional is gone once this
            // answer returns and the loading scene may call the factory later.
            LoadingScene::replaceWith([info = *info] { return GameScene::create(info); });
        },
        true, true);
}

// A scene whose init() failed is deleted here and null is returned. Otherwise the result is
// autoreleased, so a caller that wants to keep it has to retain it or hand it to an owner.
GameScene* GameScene::create(const GameInfo& info) {
    auto* scene = new GameScene(info);
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void GameScene::clearCache() {
    GameResources::releaseAll();
}

// The order matters: selection_ is filled before any control can use it, layer_ is set before the
// builders add to it, playAreaHeight is known before the background, panel and badge are placed,
// and the bar is built before wireControls() asks for its buttons.
bool GameScene::init() {
    if (!Scene::init()) {
        return false;
    }
    MenuScene::clearCache();
    GameResources::preload(info_.gid);
    const BetItems::Parsed bets = BetItems::parse(info_.betitems);
    selection_.emplace(info_.maxline, bets.items, bets.defaultIndex);
    // Everything of the machine lies on the top bar's layer.
    CommonTopLayer* topBar = CommonTopLayer::create(CTLParentGame, true);
    if (topBar == nullptr) {
        return false;
    }
    layer_ = topBar;
    addChild(layer_);
    // The height left between the two bars. With a scene 768 high and a top bar of 68 it is 768 -
    // (68 + 140) = 560, and the background's centre then lies at 560 / 2 + 140 = 420.
    playAreaHeight = getContentSize().height - (topBar->getBarHeight() + BottomBar::kHeight);
    buildBackground();
    if (!buildTournamentPanel()) {
        return false;
    }
    bottomBar_.build(*layer_, getContentSize());
    buildFreeBadge();
    wireControls();
    return true;
}

void GameScene::buildBackground() {
    engine::Sprite* background =
        engine::Sprite::create(Theme::getSpriteFileNameForGameBG(info_.gid));
    // Without its picture the background becomes an empty sprite of the line layer's size, so the
    // reels and lines still have a parent with usable dimensions.
    if (background == nullptr) {
        background = engine::Sprite::create();
        background->setContentSize({LineLayer::kWidth, LineLayer::kHeight});
    }
    background->setPosition(getContentSize().width / 2, playAreaHeight / 2 + BottomBar::kHeight);
    layer_->addChild(background);
    background_ = background;
    reels_.build(*background, info_.gid, info_.elemnum, [this] { return machine_.spinning(); });
    // The line layer knows neither the reels nor the holds: it animates cells through the first
    // callback and asks through the second whether a hold is raised.
    lineLayer = LineLayer::create(
        {[this](const std::vector<int>& cells, bool play) { animateCells(cells, play); },
         [this] { return holdCount != 0; }});
    lineLayer->setName(kLinesName);
    lineLayer->setAnchorPoint({0.5f, 0.5f});
    lineLayer->setPosition(background->getContentSize().width / 2,
                           background->getContentSize().height / 2);
    background->addChild(lineLayer, 1);
}

bool GameScene::buildTournamentPanel() {
    tournamentPanel_ = TournamentPanel::create(playAreaHeight);
    if (tournamentPanel_ == nullptr) {
        return false;
    }
    // Above the machine and under both bars, which cover the content's edges.
    tournamentPanel_->setPosition(
        tournamentPanel_->getContentSize().width / 2,
        BottomBar::kHeight + tournamentPanel_->getContentSize().height / 2);
    layer_->addChild(tournamentPanel_);
    return true;
}

void GameScene::buildFreeBadge() {
    freeBadge_ = GameWidgets::sprite("game-free-bg.png");
    freeBadge_->setName(kFreeBadgeName);
    const float height = freeBadge_->getContentSize().height;
    // The badge's top edge rises 15 above the play area. With a play area of 560 and a badge 60
    // high, the centre is at 560 + 140 - 30 + 15 = 685 and the top at 715, against 700 for the
    // area's edge.
    freeBadge_->setPosition(getContentSize().width / 2,
                            playAreaHeight + BottomBar::kHeight - height / 2 + kBadgeRaise);
    freePicture_ =
        GameWidgets::sprite(LocalLanguage::isChinese() ? "game-free-cn.png" : "game-free-en.png");
    freeBadge_->addChild(freePicture_);
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // The digit cells are given in texture pixels, hence the content scale: a factor of 2 makes
    // them 50 by 64. The label may be null, and freeSpinRefresh() then keeps the badge hidden.
    freeCount_ =
        engine::CharMapLabel::create("0", "game-free-digit.png", static_cast<int>(25 * scale),
                                     static_cast<int>(32 * scale), '0');
    if (freeCount_ != nullptr) {
        freeCount_->setName("Count");
        freeCount_->setAnchorPoint({0.0f, 0.5f});
        freeBadge_->addChild(freeCount_);
    }
    freeBadge_->setVisible(false);
    layer_->addChild(freeBadge_, 1);
}

void GameScene::wireControls() {
    // Gives the four minus and plus buttons their two actions. Both change the selection and end
    // in applySelection(), the held one with the selection's held step.
    const auto bar = [this](engine::PushButton* button, const char* key, bool mirrored,
                            std::function<void()> shortPress, std::function<void()> held) {
        HoldableButton::attach(*button, key, barMask(*button, mirrored),
                               {std::move(shortPress), std::move(held), nullptr});
    };
    bar(
        bottomBar_.lineMinus(), "LineMinusTouchHold", false, [this] { lineMinusBtnTouch(); },
        [this] { applySelection(selection_->lineMinusHeld()); });
    bar(
        bottomBar_.linePlus(), "LineAddTouchHold", true, [this] { lineAddBtnTouch(); },
        [this] { applySelection(selection_->linePlusHeld()); });
    bar(
        bottomBar_.betMinus(), "BetMinusTouchHold", false, [this] { betMinusBtnTouch(); },
        [this] { applySelection(selection_->betMinusHeld()); });
    bar(
        bottomBar_.betPlus(), "BetAddTouchHold", true, [this] { betAddBtnTouch(); },
        [this] { applySelection(selection_->betPlusHeld()); });
    HoldableButton::attach(*bottomBar_.maxBet(), "MaxBetTouchHold", wideMask(*bottomBar_.maxBet()),
                           {[this] { maxbetBtnTouchUpInside(); }, nullptr, nullptr});
    HoldableButton::attach(*bottomBar_.payTable(), "PayTableTouchHold",
                           wideMask(*bottomBar_.payTable()),
                           {[this] { paytableBtnTouchUpInside(); }, nullptr, nullptr});
    engine::PushButton* spinButton = bottomBar_.spin();
    HoldableButton::attach(*spinButton, "SpinTouchHold", spinMask(*spinButton),
                           {[this] { spinBtnTouch(); },
                            [this, spinButton] {
                                // Holding the spin button opens the menu at the middle of the
                                // button's top edge. It is added to the button's parent because
                                // the position is in that node's coordinates. The last callback
                                // ties the hold to a machine that is not spinning.
                                AutoSpinMenu* menu = AutoSpinMenu::create(
                                    [this](int count) { autoSpinBtnTouchUpInside(count); });
                                menu->setPosition(spinButton->getPosition().x,
                                                  spinButton->getPosition().y +
                                                      spinButton->getContentSize().height / 2);
                                spinButton->getParent()->addChild(menu, 5);
                            },
                            [this] { return !machine_.spinning(); }});
}

// Puts back the lines and bet that onExit() stored for this theme, then asks the server for
// pending spins. That answer can replace both again through applyPending(), and can start a spin
// through follow().
void GameScene::onEnter() {
    Scene::onEnter();
    connection_.enter();
    if (const std::optional<int> lines = ThemeSettings::storedLines(info_.gid)) {
        selection_->restoreLines(*lines);
    }
    if (const std::optional<double> bet = ThemeSettings::storedBet(info_.gid)) {
        selection_->restoreBet(*bet);
    }
    betRefreshLabel();
    loadScatterAndBonus();
    autoLoadTournamentInfo();
    AdUtils::interstitialLoad();
}

void GameScene::onExit() {
    connection_.leave();
    // An entry after this one starts its own poll.
    unschedule(kTournamentPollKey);
    AudioEngine::stopBackgroundMusic(false);
    ThemeSettings::store(info_.gid, selection_->lineCount(), selection_->bet());
    Scene::onExit();
}

// The common end of each selection change: the step buttons, the maximum bet, entering the scene
// and applyPending() come here, so the read-outs and the drawn lines agree with selection_.
void GameScene::betRefreshLabel() {
    bottomBar_.showValues(std::to_string(selection_->lineCount()),
                          BetSelection::format(selection_->bet()),
                          BetSelection::format(selection_->totalBet()));
    if (BankHint::take(Server::isBankActivated(), selection_->isMaximum(),
                       Server::getServerTime())) {
        CommonUtils::showMsg(GameWidgets::text("GetBank"), 2.0f, [] { BankLayer::load(); });
    }
    lineLayer->lineDraw(selection_->lineCount());
}

void GameScene::autoLoadTournamentInfo() {
    // A background poll: no refusal message while the clock or the login is missing, and the
    // loop goes on with the answer's failure.
    connection_.send("loadTournamentRank",
                     {{"me", Server::getIDCode()}, {"game", std::to_string(info_.gid)}},
                     {.exemptFromChecks = true, .latestOnly = true},
                     [this](const ScreenConnection::Answer& answer) {
                         tournamentPanel_->apply(answer);
                         // The next poll is scheduled only once this one is answered, so a slow
                         // server does not pile up requests. The key lets onExit() cancel it.
                         scheduleOnce([this](float) { autoLoadTournamentInfo(); },
                                      kTournamentPollSeconds, kTournamentPollKey);
                     });
}

// The selection has already changed when this runs: its step is the argument, and what it returns
// is the name of the sound. The refresh therefore shows the new values.
void GameScene::applySelection(const char* effect) {
    AudioEngine::playEffect(effect, 1.0f, false);
    betRefreshLabel();
}

void GameScene::lineMinusBtnTouch() {
    applySelection(selection_->lineMinus());
}

void GameScene::lineAddBtnTouch() {
    applySelection(selection_->linePlus());
}

void GameScene::betMinusBtnTouch() {
    applySelection(selection_->betMinus());
}

void GameScene::betAddBtnTouch() {
    applySelection(selection_->betPlus());
}

void GameScene::maxbetBtnTouchUpInside() {
    selection_->setMaximum();
    betRefreshLabel();
}

void GameScene::paytableBtnTouchUpInside() {
    addChild(PaytableLayer::create(0, {info_.gid, info_.elemnum, info_.maxline}), kOverlayZOrder);
}

// A tap during a spin only ends the auto spin series; the running spin still gets its answer and
// its presentation.
void GameScene::spinBtnTouch() {
    if (machine_.spinning()) {
        machine_.stopAutoSpin();
        return;
    }
    spin();
}

void GameScene::autoSpinBtnTouchUpInside(int count) {
    // Set before spin(), since startSpin() reads the count back from the machine for the hint.
    machine_.setAutoSpinCount(count);
    spin();
}

void GameScene::showWarning(const std::string& key) {
    addChild(SpinWarningLayer::create(GameWidgets::text(key)), kOverlayZOrder);
}

void GameScene::spin() {
    // Checked before anything else: a press or an overlay's hold() during a spin must neither
    // clear its lines nor warn nor force the machine to rest.
    if (machine_.spinning()) {
        return;
    }
    // The last result is cleared before the machine is asked, so its lines and animations go even
    // when the start is refused. The emptied hit counts make the first special symbol of the new
    // spin sound as number 1 again.
    symbolHits.clear();
    lineLayer->clear();
    reels_.stopElements();
    const SpinStateMachine::Conditions conditions{Server::getServerTime() > 0,
                                                  !Server::getIDCode().empty(), totalBet(),
                                                  Server::getUserCoins()};
    const SpinStateMachine::Start start =
        machine_.start(conditions, AudioEngine::isBackgroundMusicPlaying());
    switch (start.refusal) {
        case SpinStateMachine::Refusal::None:
            startSpin(start);
            return;
        case SpinStateMachine::Refusal::AlreadySpinning:
            return;
        case SpinStateMachine::Refusal::NeedServer:
            showWarning("NeedServer");
            return;
        case SpinStateMachine::Refusal::NeedLogin:
            showWarning("NeedLogin");
            return;
        // Too few coins can come up in the middle of a series while the bar still has its spinning
        // look; the forced stop brings the machine to rest.
        case SpinStateMachine::Refusal::LessCoins:
            addChild(SpinWarningLayer::createForLessCoins(), kOverlayZOrder);
            stop(true);
            return;
    }
}

void GameScene::startSpin(const SpinStateMachine::Start& start) {
    CommonUtils::keepScreenOn(Server::getPreventScreenLock());
    const int autoSpins = machine_.autoSpinCount();
    std::string autoText;
    if (autoSpins > 0) {
        autoText = autoSpins <= kAutoCountShown ? std::to_string(autoSpins)
                                                : GameWidgets::text("UntilBonus");
    }
    bottomBar_.showSpinningLook(autoText);
    bottomBar_.showWin("0");
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(kSpinedEvent);
    // Captured by the timeout and the request. If the machine has moved on to another spin, it can
    // recognise this number as an old one.
    const std::uint64_t number = start.spin;
    scheduleOnce(
        [this, number](float) {
            if (machine_.timedOut(number)) {
                showWarning("SpinTimeOut");
            }
        },
        kTimeOutSeconds, kTimeOutKey);
    // The reels run before the request goes out, so they turn while the answer is awaited;
    // spinAnswered() gives them their symbols and stops them.
    reels_.run();
    playMusic(start.music);
    sendSpin(number, start.freeSpin);
}

void GameScene::playMusic(SpinStateMachine::Music music) {
    if (music == SpinStateMachine::Music::Keep) {
        return;
    }
    const std::string track = music == SpinStateMachine::Music::FreeSpin
                                  ? GameResources::kFreeSpinMusic
                                  : Theme::getBGMName(info_.gid);
    AudioEngine::playBackgroundMusic(track.c_str(), kMusicVolume);
}

void GameScene::sendSpin(std::uint64_t spin, bool freeSpin) {
    // The id and time that go into the request are also kept for the answer: the reader gets
    // exactly the values that were sent, not ones taken again later.
    const AnswerEcho::Sent sent = AnswerEcho::now();
    connection_.send(
        "spin",
        {{"uid", sent.idCode},
         {"game", std::to_string(info_.gid)},
         {"line", std::to_string(selection_->lineCount())},
         {"bet", ThemeSettings::betText(selection_->bet())},
         {"fs", freeSpin ? "1" : "0"},
         {"lt", std::to_string(sent.lt)}},
        {.waitMask = false}, [this, spin, sent](const ScreenConnection::Answer& answer) {
            spinAnswered(spin, SpinAnswerReader::read(answer, sent,
                                                      engine::UnixClock::current().nowSeconds()));
        });
}

void GameScene::spinAnswered(std::uint64_t spin, const SpinAnswer& answer) {
    const SpinStateMachine::Handled handled = machine_.answer(spin, answer.verdict);
    // A dropped answer returns before the timeout is unscheduled, because that timeout may belong
    // to a newer spin still waiting for its own answer.
    if (handled.verdict == SpinStateMachine::Verdict::Dropped) {
        return;
    }
    unschedule(kTimeOutKey);
    if (handled.verdict == SpinStateMachine::Verdict::Warning) {
        showWarning(handled.warning);
        if (handled.reloadRecord) {
            Server::loadInfo(nullptr, true);
        }
        return;
    }
    // Stored only for an accepted answer, and before the reels stop: reelLanded(),
    // presentResults() and finishSpin() all read it.
    shown_ = answer;
    if (handled.paidWithFreeSpin) {
        freeSpinRefresh();
    } else {
        // The stake leaves the local coins at once: 1000 coins and a total bet of 50 leave 950.
        // The win is not added here; finishSpin() reloads the record from the server.
        Server::setUserCoins(Server::getUserCoins() - totalBet());
        AudioEngine::playEffect("costcoins", 1.0f, false);
    }
    // The symbols must be in place before stop(), whose first callback reports each landed reel
    // and whose second starts the presentation after a short delay.
    reels_.showSymbols(answer.symbols);
    if (handled.spinButtonStopsAuto) {
        bottomBar_.showSpinStopsAuto();
    }
    reels_.stop([this](int reel) { reelLanded(reel); },
                [this] {
                    scheduleOnce([this](float) { presentResults(); }, kPresentDelaySeconds,
                                 kPresentKey);
                });
}

void GameScene::reelLanded(int reel) {
    // The last three symbols are the special ones: with an elemnum of 11, the wild is 8, the
    // scatter 9 and the bonus 10, and anything below 8 is skipped.
    const int wild = info_.elemnum - 3;
    for (int row = 0; row < ReelStrips::kRows; ++row) {
        // Cells are numbered row by row, so with five reels, row 2 of reel 3 is cell 2 * 5 + 3 =
        // 13.
        const int cell = row * ReelStrips::kReels + reel;
        const int symbol = shown_.symbols[static_cast<std::size_t>(cell)];
        if (symbol < wild) {
            continue;
        }
        reels_.cell(cell)->play(nullptr);
        reels_.topCell(cell)->play(nullptr);
        // Hits are counted per symbol over all reels of the spin. The third wild plays wild_3; a
        // sixth would play wild_5 again, as no sound beyond kMaxSymbolEffect is preloaded.
        const int hits = std::clamp(++symbolHits[symbol], 1, GameResources::kMaxSymbolEffect);
        const char* family = symbol == wild ? "wild" : symbol == wild + 1 ? "scatter" : "bonus";
        AudioEngine::playEffect(GameResources::symbolEffect(family, hits).c_str(),
                                kSymbolEffectGain, false);
    }
}

void GameScene::presentResults() {
    const SpinStateMachine::Presentation presentation = machine_.reelsStopped();
    if (presentation.stopMusic) {
        AudioEngine::stopBackgroundMusic(false);
        if (presentation.playFreeSpinEnd) {
            AudioEngine::playEffect("freespinend", 1.0f, false);
        }
    }
    const std::string winText = BetSelection::format(shown_.prize);
    bottomBar_.showWin(winText);
    // The presenter works through these callbacks and does not touch the machine itself. The last
    // one leads to finishSpin(), so the machine stays in this spin until the presenter calls it.
    ResultPresenter::present(
        *this, shown_, winText,
        {[this] { lineLayer->lineDraw(shown_.lines, shown_.symbols, info_.elemnum); },
         [this] { reels_.stopElements(); }, [this](int count) { machine_.freeSpinsWon(count); },
         [this] { freeSpinRefresh(); }, [this] { finishSpin(); }});
}

void GameScene::finishSpin() {
    applyStop(machine_.presentationFinished());
    // Taken now, because shown_ may hold another spin's answer by the time the reload comes back.
    const bool bonusWon = shown_.capital > 0;
    // The reload's answer is not a screen's: the scene stays alive for it and acts only while
    // it still runs. A won bonus game continues as if its layer had closed.
    engine::RefPtr<GameScene> self(this);
    Server::loadInfo(
        [self, bonusWon](bool) {
            if (self->isRunning()) {
                self->follow(self->machine_.recordReloaded(bonusWon, self->holdCount));
            }
        },
        true);
}

void GameScene::stop(bool force) {
    applyStop(machine_.stop(force));
}

// Without rest nothing changes: the bar keeps its spinning look, the screen stays on and the music
// plays through to the next spin of a series.
void GameScene::applyStop(const SpinStateMachine::Stop& stopped) {
    if (!stopped.rest) {
        return;
    }
    AudioEngine::stopBackgroundMusic(false);
    if (stopped.playFreeSpinEnd) {
        AudioEngine::playEffect("freespinend", 1.0f, false);
    }
    CommonUtils::keepScreenOn(false);
    bottomBar_.showRestLook();
}

void GameScene::hold() {
    follow(machine_.hold(holdCount));
}

// Carries out the machine's choice of what comes next. Spin goes back to spin(), and LoadBonus
// asks the server for pending spins, whose answer ends in follow() once more.
void GameScene::follow(SpinStateMachine::Next next) {
    switch (next) {
        case SpinStateMachine::Next::Spin:
            spin();
            return;
        case SpinStateMachine::Next::Pause:
            AudioEngine::stopBackgroundMusic(false);
            AudioEngine::stopAllEffects();
            AdUtils::interstitialShow();
            return;
        case SpinStateMachine::Next::LoadBonus:
            loadScatterAndBonus();
            return;
        case SpinStateMachine::Next::Nothing:
            // Nothing follows: a machine that kept its spinning look for a next spin that no
            // longer comes (the free spins were taken back) rests with its controls enabled.
            if (!machine_.spinning()) {
                bottomBar_.showRestLook();
            }
            return;
    }
}

void GameScene::raiseHold() {
    ++holdCount;
}

// Pairs with raiseHold(). A release too many leaves the count at 0 rather than -1. The machine is
// asked after each release, with the holds that remain, so with two raised the first release
// passes 1. A scene that is not running lowers the count but starts nothing.
void GameScene::releaseHold() {
    holdCount = std::max(holdCount - 1, 0);
    if (isRunning()) {
        hold();
    }
}

void GameScene::freeSpinRefresh() {
    const int count = machine_.freeSpinCount();
    if (count <= 0 || freeCount_ == nullptr) {
        freeBadge_->setVisible(false);
        return;
    }
    freeBadge_->setVisible(true);
    // The text is set before the layout, which reads the label's new width.
    freeCount_->setString(std::to_string(count));
    const engine::Size badge = freeBadge_->getContentSize();
    // Centres picture and count as one group; the shift of 4 is half the gap of 8. With a badge
    // 200 wide, a picture of 80 and a count of 50, the picture's centre is at 100 - 25 - 4 = 71
    // and the count starts at 71 + 40 + 8 = 119. The group spans 31 to 169, with 31 free on both
    // sides.
    freePicture_->setPosition(
        badge.width / 2 - freeCount_->getContentSize().width / 2 - kBadgeShift, badge.height / 2);
    freeCount_->setPosition(
        freePicture_->getPosition().x + freePicture_->getContentSize().width / 2 + kBadgeGap,
        badge.height / 2);
}

void GameScene::loadScatterAndBonus() {
    queryPending([this](const std::optional<PendingSpins>& pending) {
        // An opened bonus game holds the machine and lets it go on when it closes.
        const bool bonusOpened = pending && pending->bonus && openBonusGame(*pending->bonus);
        // -1 stands for an answer that failed or names no free spins, which keeps it apart from a
        // real count of 0.
        const int freeSpins = pending && pending->freeSpins ? *pending->freeSpins : -1;
        follow(machine_.pendingLoaded(bonusOpened, freeSpins, holdCount));
    });
}

bool GameScene::openBonusGame(const PendingSpins::BonusGame& bonus) {
    BonusLayer* layer = BonusLayer::create(
        {info_.gid, bonus.capital, bonus.bet, bonus.elements, bonus.freePlays, bonus.win});
    // Reported as not opened, so the machine does not wait for a layer that will never close.
    if (layer == nullptr) {
        return false;
    }
    addChild(layer, kOverlayZOrder);
    return true;
}

// Runs `then` for an answer, after its pending spins were applied, and also when the request is
// refused. In the refused case it runs before this method returns, with nothing in hand, so
// callers must not count on a delay.
void GameScene::queryPending(std::function<void(const std::optional<PendingSpins>&)> then) {
    const ScreenConnection::SendResult sent = connection_.send(
        "loadscatterandbonus", {{"me", Server::getIDCode()}, {"game", std::to_string(info_.gid)}},
        {.waitMask = true}, [this, then](const ScreenConnection::Answer& answer) {
            const std::optional<PendingSpins> pending = PendingSpinsReader::read(answer);
            if (pending) {
                applyPending(*pending);
            }
            then(pending);
        });
    if (sent != ScreenConnection::SendResult::Sent) {
        then(std::nullopt);
    }
}

void GameScene::applyPending(const PendingSpins& pending) {
    // Lines and bet are taken over only together with a free spin count; without one the player's
    // own selection stays.
    if (!pending.freeSpins) {
        return;
    }
    machine_.setFreeSpinCount(*pending.freeSpins);
    if (pending.lineCount) {
        selection_->restoreLines(*pending.lineCount);
    }
    if (pending.bet) {
        selection_->restoreBet(*pending.bet);
    }
    betRefreshLabel();
    freeSpinRefresh();
}

// Brings the scene to rest and then spins again. The reset comes first because spin() returns at
// once while the machine is spinning. The pending spins are asked for before the record, and the
// spin waits for both.
void GameScene::retryAfterWarning() {
    unschedule(kTimeOutKey);
    reels_.rest();
    machine_.retry();
    stop(true);
    // A refusal may come from free spins or a bet the server holds and this client does not
    // know: both are asked for again before the spin is retried.
    engine::RefPtr<GameScene> self(this);
    // The answer needs no handling here: queryPending() has already applied its free spins, lines
    // and bet. If it failed, the record is reloaded and the spin retried all the same.
    queryPending([self](const std::optional<PendingSpins>&) {
        Server::loadInfo(
            [self](bool) {
                if (self->isRunning()) {
                    self->spin();
                }
            },
            true);
    });
}

void GameScene::animateCells(const std::vector<int>& cells, bool play) {
    for (const int cell : cells) {
        // A position has two elements, one in the reels and one on top, and both are switched
        // together so that they do not drift apart.
        for (ThemeElement* element : {reels_.cell(cell), reels_.topCell(cell)}) {
            if (play) {
                element->play(nullptr);
            } else {
                element->stop();
            }
        }
    }
}
