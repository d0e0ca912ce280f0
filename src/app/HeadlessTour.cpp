/*
 * Runs the whole tour in one session and reports on it. Each step acts on the game as the steps
 * before left it; run() then takes a picture, adds the resources found missing meanwhile and
 * stores the result in report_. A failed step does not end the tour. When the session is over, the
 * report is written as tour.json and the exit status is drawn from it.
 */
#include "app/HeadlessTour.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/AccountTourSteps.h"
#include "app/BonusTourSteps.h"
#include "app/GameTourSteps.h"
#include "app/HeadlessSession.h"
#include "app/LobbyTourSteps.h"
#include "app/LoginTourSteps.h"
#include "app/MissingResourceLog.h"
#include "app/RewardsTourSteps.h"
#include "app/StopSignals.h"
#include "app/TopBarTourSteps.h"
#include "app/TourSteps.h"
#include "app/TournamentPanelTourSteps.h"
#include "app/TournamentTourSteps.h"
#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/social/NamedSocialLogin.h"
#include "net/Server.h"

HeadlessTour::HeadlessTour(std::string directory, HeadlessSession::UnixTime unixTime,
                           HeadlessSession::ForceSpins forceSpins)
    : directory_(std::move(directory)), unixTime_(unixTime), forceSpins_(std::move(forceSpins)) {}

// The order is part of the test: signing in comes before the steps that need a player, and the
// invitation steps follow one another across several sign-ins. The name goes into the report and
// the picture's file name, and a row put in between shifts the numbers of all pictures after it.
std::vector<TourStep> HeadlessTour::steps() {
    return {
        {"start-up", &TourSteps::startUp},
        {"loading-scene", &TourSteps::loadingScene},
        {"first-scene", &TourSteps::firstScene},
        {"theme-symbols", &TourSteps::themeSymbols},
        {"guest-sign-in", &LoginTourSteps::guestSignIn},
        {"shop-offers", &RewardsTourSteps::shopOffers},
        {"shop-daily-collected", &RewardsTourSteps::shopDailyCollected},
        {"time-bonus-collected", &LobbyTourSteps::timeBonusCollected},
        {"locked-theme-refused", &LobbyTourSteps::lockedThemeRefused},
        {"vip-cards", &RewardsTourSteps::vipCards},
        {"vip-daily-claimed", &RewardsTourSteps::vipDailyClaimed},
        {"bank", &RewardsTourSteps::bank},
        {"bank-withdrawn", &RewardsTourSteps::bankWithdrawn},
        {"lottery-stage-1", &RewardsTourSteps::lotteryStageOne},
        {"lottery-stage-2-prize", &RewardsTourSteps::lotteryStageTwoPrize},
        {"invitations", &RewardsTourSteps::invitations},
        {"every-theme-opened", &GameTourSteps::everyThemeOpened},
        {"lines-and-bet-changed", &GameTourSteps::linesAndBetChanged},
        {"paid-spin", &GameTourSteps::paidSpin},
        {"tournament-panel", &TournamentPanelTourSteps::tournamentPanel},
        {"auto-spin-of-10", &GameTourSteps::autoSpinOfTen},
        {"forced-big-win", &GameTourSteps::forcedBigWin},
        {"forced-free-spins", &GameTourSteps::forcedFreeSpins},
        {"bonus-help", &BonusTourSteps::bonusHelp},
        {"bonus-game-theme-1", &BonusTourSteps::bonusGameThemeOne},
        {"bonus-result-theme-1", &BonusTourSteps::bonusResultThemeOne},
        {"bonus-game-theme-4", &BonusTourSteps::bonusGameThemeFour},
        {"bonus-result-theme-4", &BonusTourSteps::bonusResultThemeFour},
        {"paytable-scoring", &BonusTourSteps::paytableScoring},
        {"paytable-special", &BonusTourSteps::paytableSpecial},
        {"paytable-rule", &BonusTourSteps::paytableRule},
        {"paytable-back", &BonusTourSteps::paytableBack},
        {"low-coins-warning", &GameTourSteps::lowCoinsWarning},
        {"spin-without-server-clock-refused", &GameTourSteps::spinWithoutServerClockRefused},
        {"back-to-lobby", &GameTourSteps::backToLobby},
        {"top-bar", &TopBarTourSteps::topBar},
        {"top-bar-rewards", &TopBarTourSteps::rewardPopups},
        {"level-popup", &TopBarTourSteps::levelPopup},
        {"level-up", &TopBarTourSteps::levelUp},
        {"status-page", &TopBarTourSteps::statusPage},
        {"status-benefits", &TopBarTourSteps::statusBenefits},
        {"status-questions", &TopBarTourSteps::statusQuestions},
        {"status-back", &TopBarTourSteps::statusBack},
        {"tournament-list", &TournamentTourSteps::tournamentList},
        {"tournament-history", &TournamentTourSteps::tournamentHistory},
        {"tournament-introduction", &TournamentTourSteps::tournamentIntroduction},
        {"tournament-back", &TournamentTourSteps::tournamentBack},
        {"tournament-award", &TournamentTourSteps::tournamentAward},
        {"tournament-award-closed", &TournamentTourSteps::tournamentAwardClosed},
        {"tournament-award-back", &TournamentTourSteps::tournamentBack},
        {"rank-level", &TournamentTourSteps::rankLevel},
        {"rank-riches", &TournamentTourSteps::rankRiches},
        {"rank-points", &TournamentTourSteps::rankPoints},
        {"rank-top-win", &TournamentTourSteps::rankTopWin},
        {"rank-back", &TournamentTourSteps::rankBack},
        {"settings-switches", &AccountTourSteps::settingsSwitches},
        {"redeem-code", &AccountTourSteps::redeemCode},
        {"redeem-used-code", &AccountTourSteps::redeemUsedCode},
        {"redeem-unknown-code", &AccountTourSteps::redeemUnknownCode},
        {"logout", &AccountTourSteps::logout},
        {"social-sign-in", &LoginTourSteps::socialSignIn},
        {"invitation-accepted", &RewardsTourSteps::invitationAccepted},
        {"inviter-signed-in-again", &RewardsTourSteps::inviterSignedInAgain},
        {"invitation-reward", &RewardsTourSteps::invitationReward},
        {"invitation-reward-claimed", &RewardsTourSteps::invitationRewardClaimed},
        {"invitation-reward-recorded", &RewardsTourSteps::invitationRewardRecorded},
    };
}

std::string HeadlessTour::pictureName(std::size_t index, const std::string& name) {
    char number[8];
    // Counted from 1 and padded to two digits, so that the files sort in step order up to 99:
    // index 4 with "guest-sign-in" gives "05-guest-sign-in.png".
    std::snprintf(number, sizeof number, "%02zu", index + 1);
    return std::string(number) + "-" + name + ".png";
}

int HeadlessTour::run() {
    std::error_code error;
    // The overload with an error code does not throw. A directory that could not be made shows
    // later, when the pictures and the report cannot be written.
    std::filesystem::create_directories(directory_, error);
    // Stands outside the session's block, so it is in place from the launch to the teardown, and
    // what the launch misses is charged to the first step.
    MissingResourceLog missing;
    // The social sign-in needs no browser: a --social-name installed one already.
    if (!engine::SocialLogin::hasCurrent()) {
        engine::NamedSocialLogin::install(LoginTourSteps::kSocialName);
    }
    {
        // The end of this block tears the game down before the report is written, so the figures
        // taken from the session are copied into report_ inside it.
        HeadlessSession session(unixTime_);
        session.setForceSpins(forceSpins_);
        std::string reason;
        // A failed start does not leave the function: the loop still runs and enters every step as
        // failed, without playing it or taking a picture, so the report keeps its full list.
        const bool started = session.start(reason);
        if (!started) {
            engine::Log::error("tour", "the game did not start: " + reason);
        }
        report_.language = LocalLanguage::isChinese() ? "zh" : "en";
        for (const TourStep& step : steps()) {
            // After a stop signal the step under way ends its waits early and is still recorded;
            // the steps after it do not appear in the report.
            if (StopSignals::requested()) {
                break;
            }
            // One result is added per step, so the number of results so far is this step's index.
            // It has to be read before the push below.
            TourReport::Step result{
                step.name, pictureName(report_.steps.size(), step.name), {}, false};
            const bool passed = started && step.run(session);
            // Taken even when the step failed, as it then shows where the game got stuck.
            const bool pictured =
                started &&
                session.screenshot((std::filesystem::path(directory_) / result.png).string());
            if (started && !pictured) {
                engine::Log::error("tour", "no picture of step " + step.name);
            }
            // Collected after the picture, so that a resource missed while drawing it belongs to
            // this step. One miss fails a step whose own checks passed; a node path that findNode
            // could not follow is logged as such a miss.
            result.missing = missing.take();
            result.ok = passed && pictured && result.missing.empty();
            report_.steps.push_back(std::move(result));
        }
        // A start that failed early never made the HTTP client, and http() would then dereference
        // a null pointer.
        if (started) {
            report_.requests = session.http().requests();
            report_.failedRequests = session.http().failedRequests();
            report_.frameMs = TourReport::summarize(session.frameMilliseconds());
            report_.drawCallsMax = session.drawCallsMax();
        }
        // Rounded to whole coins and kept as text; unlike the session's figures, it is filled in
        // even if the start failed.
        report_.coins = std::to_string(std::llround(Server::getUserCoins()));
    }
    // Written before the outcome is judged, so that a failed tour leaves its report too.
    const bool written = writeReport();
    // Status 0 needs all three: the report written, every step passed and no failed request. A
    // single failed request gives 1 even when no step noticed it.
    return written && report_.allOk() && report_.failedRequests == 0 ? 0 : 1;
}

// If the file cannot be opened, the stream is already in a failed state, the output does nothing
// and the result is false. Binary mode keeps the line ends as toJson made them.
bool HeadlessTour::writeReport() const {
    std::ofstream out(std::filesystem::path(directory_) / "tour.json", std::ios::binary);
    out << report_.toJson();
    return static_cast<bool>(out);
}
