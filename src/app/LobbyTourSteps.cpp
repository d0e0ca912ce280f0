/*
 * Plays the lobby's part of the headless tour and checks the outcome against the lobby's nodes and
 * the player record. Each step drives the session by taps and by waits with a time limit, logs a
 * reason through fail() when a check does not hold, and returns false. The state of the bonus
 * button, read from its tag, tells the steps how far the lobby has come.
 */
#include "app/LobbyTourSteps.h"

#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "app/RewardsTourSteps.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PushButton.h"
#include "game/Theme.h"
#include "lobby/BonusButtonContent.h"
#include "lobby/BonusButtonRules.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "rewards/ShopLayer.h"
#include "ui/CommonUtils.h"

namespace {

// Long enough for the looping animations to show and the message box to open.
constexpr double kSettleSeconds = 0.5;
// The second theme opens at level 5, above a new player.
constexpr int kLockedTheme = Theme::kFirstTheme + 1;
const std::string kBonusButtonPath = std::string(MenuScene::kTopLayerName) + "/" +
                                     MenuScene::kBottomBarName + "/" + MenuScene::kBonusButtonName;

// Returns false so that a step can log its reason and give up in one statement.
bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

MenuScene* lobbyOf(HeadlessSession& session) {
    return dynamic_cast<MenuScene*>(session.runningScene());
}

// The button carries its state as its node tag, so the tag values must stay those of
// BonusButtonState.
BonusButtonState bonusState(MenuScene& lobby) {
    return static_cast<BonusButtonState>(lobby.getBonusButton()->getTag());
}

bool waitForBonusState(HeadlessSession& session, MenuScene& lobby, BonusButtonState state) {
    return session.runUntil([&lobby, state] { return bonusState(lobby) == state; },
                            HeadlessTour::kAnswerWaitSeconds);
}

// The shop's daily reward: the shop's tour step claims it, and this waits for that claim to
// end; claimed directly on the server otherwise, and the record reloaded. Whether it succeeded.
bool claimDailyReward(HeadlessSession& session) {
    if (session.runningScene()->getChildByName(ShopLayer::kName) != nullptr) {
        return RewardsTourSteps::finishShopClaim(session);
    }
    // Shared with the callbacks because an answer may come after the wait below has given up and
    // this function has returned. It stays empty until the outcome is known.
    auto outcome = std::make_shared<std::optional<bool>>();
    Server::connect(
        "reward",
        {{"me", Server::getIDCode()},
         {"what", "1"},
         {"version", CommonUtils::getAppVersion()},
         {"lt", std::to_string(Server::getServerTime())}},
        [outcome](bool ok, const std::string&) {
            if (!ok) {
                *outcome = false;
                return;
            }
            // The claim counts as done once the record is loaded again, so the checks that follow
            // see the player after the reward.
            Server::loadInfo([outcome](bool loaded) { *outcome = loaded; }, false);
        },
        false, true);
    session.runUntil([&outcome] { return outcome->has_value(); }, HeadlessTour::kAnswerWaitSeconds);
    // No answer within the time limit counts as a failed claim.
    return outcome->value_or(false);
}

}  // namespace

// Waiting alone is ambiguous: the button may have nothing to show yet, or be counting down. The
// time label tells the two apart, so Waiting without a label keeps the wait going, and any other
// state ends it.
bool LobbyTourSteps::settle(HeadlessSession& session, MenuScene& lobby) {
    // A player back after a time bonus sees the countdown to the next one.
    const auto loaded = [&lobby] {
        return bonusState(lobby) != BonusButtonState::Waiting ||
               lobby.getBonusButton()->getChildByName(BonusButtonContent::kTimeLabelName) !=
                   nullptr;
    };
    if (!session.runUntil(loaded, HeadlessTour::kAnswerWaitSeconds)) {
        return fail("the lobby's bonus button offers nothing after the record load");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool LobbyTourSteps::timeBonusCollected(HeadlessSession& session) {
    MenuScene* lobby = lobbyOf(session);
    if (!lobby) {
        return fail("the lobby is not shown");
    }
    // Comes first because the time bonus is offered once the daily reward is out of the way;
    // without it the wait below would run out.
    if (!claimDailyReward(session)) {
        return fail("the daily reward could not be claimed");
    }
    if (!waitForBonusState(session, *lobby, BonusButtonState::TimeBonus)) {
        return fail("the first time bonus is not offered");
    }
    // Read after the daily reward and before the tap, so the coins of that reward cannot pass for
    // the time bonus. With 1000 coins here, the record must show more than 1000 afterwards.
    const double coinsBefore = Server::getUserCoins();
    if (!session.tap(kBonusButtonPath)) {
        return false;
    }
    // The tap returns before the collection has ended; the time label on the button is the sign
    // that it has.
    const bool countingDown = session.runUntil(
        [lobby] {
            return lobby->getBonusButton()->getChildByName(BonusButtonContent::kTimeLabelName) !=
                   nullptr;
        },
        HeadlessTour::kAnswerWaitSeconds);
    if (!countingDown) {
        return fail("the collected time bonus did not start the countdown to the next one");
    }
    // The count must be exactly 1, not just higher than before, so this step needs a player who
    // has collected no time bonus yet.
    if (Server::getUserCoins() <= coinsBefore || Server::getFreeCoinCount() != 1) {
        return fail("the time bonus paid no coins");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool LobbyTourSteps::lockedThemeRefused(HeadlessSession& session) {
    MenuScene* lobby = lobbyOf(session);
    if (!lobby) {
        return fail("the lobby is not shown");
    }
    // Checked before the tap: on an open theme the tap would say nothing about how a locked one is
    // refused.
    if (Theme::isOpened(kLockedTheme, Server::getUserLevel())) {
        return fail("the second theme is open to a new player");
    }
    const std::string path = std::string(MenuScene::kTopLayerName) + "/" +
                             MenuScene::kThemeListName + "/" +
                             MenuScene::themeCellPath(kLockedTheme);
    if (!session.tap(path)) {
        return false;
    }
    session.runFor(kSettleSeconds);
    // Compares the scene itself, not just its type, so a lobby that was left and built anew fails
    // as well.
    if (dynamic_cast<MenuScene*>(session.runningScene()) != lobby) {
        return fail("a locked theme left the lobby");
    }
    return true;
}
