/*
 * Drives the reward popups of a headless session by loads, taps and operator commands, and judges
 * the outcome by the nodes in the running scene and by the player record. The steps depend on
 * their order: one that taps a claim returns while the coins fly, and the step after it begins by
 * waiting for the popup to be replaced. Three function-local statics carry the invitation code,
 * the inviter's ID code and a coin balance from one step to later ones. A step that fails returns
 * false.
 */
#include "app/RewardsTourSteps.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AccountTourSteps.h"
#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "app/LoginTourSteps.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Control.h"
#include "engine/ui/EditBox.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "rewards/InviteLayer.h"
#include "rewards/LotteryLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/VIPLayer.h"
#include "server/admin/AdminCommandLine.h"
#include "server/base/SystemClock.h"
#include "ui/CoinPackage.h"
#include "ui/MessageBox.h"

namespace {

constexpr double kSettleSeconds = 0.5;
constexpr double kFlightSeconds = 0.3;
// These are slash-separated paths for the session's tap() and findNode(). The find() helper below
// asks the scene for a child by name, so it gets a popup's bare name instead.
const std::string kShopDaily = std::string(ShopLayer::kName) + "/Window/Offer1";
const std::string kVIPClaim = std::string(VIPLayer::kName) + "/Window/Card0/GetButton";
const std::string kBankCash = std::string(BankLayer::kName) + "/Window/Card0/CashButton";
const std::string kLotteryClose = std::string(LotteryLayer::kName) + "/CloseButton";
const std::string kInviteAccept = std::string(InviteLayer::kName) + "/Window/Accept/";
const std::string kInviteGet = std::string(InviteLayer::kName) + "/Window/GetButton";

// The invitation code the first player's page showed, for the player who signs in later.
std::string& shownInvitationCode() {
    // A function-local static is built on first use and lives until the program ends, so the value
    // outlasts the step that sets it.
    static std::string code;
    return code;
}

// The ID code of the player whose page showed that code, who claims the reward for it.
std::string& inviterIdCode() {
    static std::string idCode;
    return idCode;
}

// The inviter's coins before the claim.
double& coinsBeforeReward() {
    static double coins = 0.0;
    return coins;
}

// The result is false whatever the reason, so that a step can log and fail in one return
// statement.
bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

engine::Node* find(HeadlessSession& session, const std::string& name) {
    engine::Scene* scene = session.runningScene();
    return scene != nullptr ? scene->getChildByName(name) : nullptr;
}

bool waitFor(HeadlessSession& session, const std::string& name) {
    // Also satisfied by a popup that was open before the call. After a claim, when the old popup
    // may still stand, waitForRebuilt() is the one to use.
    return session.runUntil([&] { return find(session, name) != nullptr; },
                            HeadlessTour::kAnswerWaitSeconds);
}

// Waits until the popup `name` was replaced by a new one.
bool waitForRebuilt(HeadlessSession& session, const std::string& name) {
    // The reference keeps the old popup's memory from being reused during the wait; otherwise a
    // new popup at the same address would pass for the old one. The call must come while the old
    // popup still stands. If there is none, old is null and the first popup to appear counts as
    // new.
    const engine::RefPtr<engine::Node> old = find(session, name);
    return session.runUntil(
        [&] {
            engine::Node* now = find(session, name);
            return now != nullptr && now != old.get();
        },
        HeadlessTour::kAnswerWaitSeconds);
}

void close(HeadlessSession& session, const std::string& name) {
    if (engine::Node* popup = find(session, name)) {
        popup->removeFromParent();
    }
    // A popup that is not there is no error; the frame is stepped either way.
    session.stepFrame();
}

bool coinsFly(HeadlessSession& session) {
    const bool flying =
        session.runUntil([&] { return find(session, CoinPackage::kLayerName) != nullptr; },
                         HeadlessTour::kAnswerWaitSeconds);
    // This time is run whether or not the coins appeared. On success it carries them into
    // mid-flight, and the result still tells what was seen before it.
    session.runFor(kFlightSeconds);
    return flying;
}

// Runs an operator's command on the embedded server's database for the signed-in player.
bool admin(std::vector<std::string> arguments) {
    const std::string database =
        "sqlite:" + (std::filesystem::path(engine::FileUtils::getInstance()->getWritablePath()) /
                     EmbeddedServer::kDatabaseFile)
                        .string();
    // The prefix goes before the caller's words, so "admin" takes the program name's place at
    // index 0 and the command itself lands at index 3, where the failure message reads it. For
    // example, grant-lottery becomes: admin, --db, the database, grant-lottery, --player, the ID
    // code.
    arguments.insert(arguments.begin(), {"admin", "--db", database});
    arguments.insert(arguments.end(), {"--player", Server::getIDCode()});
    // The pointers lead into the strings held by arguments, so that vector must not change again
    // until run() has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = server::AdminCommandLine::run(static_cast<int>(argv.size()), argv.data(),
                                                     server::SystemClock::instance(), out, err);
    if (status != 0) {
        return fail("admin " + arguments[3] + ": " + err.str());
    }
    return true;
}

bool waitForNoMessage(HeadlessSession& session) {
    return session.runUntil([&] { return find(session, MessageBox::kNodeName) == nullptr; },
                            HeadlessTour::kAnswerWaitSeconds) ||
           fail("a message box stays over the lobby");
}

// The invitation page opened by its load, as the lobby's button opens it; null (logged) when it
// did not open.
const InviteLayer* openInvitations(HeadlessSession& session) {
    InviteLayer::load();
    if (!waitFor(session, InviteLayer::kName)) {
        fail("the invitation page did not open");
        return nullptr;
    }
    // The pointer does not keep the page alive, so it must not be used once the page is closed or
    // rebuilt.
    return dynamic_cast<InviteLayer*>(find(session, InviteLayer::kName));
}

bool reloadRecord(HeadlessSession& session) {
    // The callback shares ownership of the result, because it may still arrive after the wait has
    // given up and this function has returned. An empty optional means no answer yet, and a wait
    // that runs out counts as a failed load.
    auto loaded = std::make_shared<std::optional<bool>>();
    Server::loadInfo([loaded](bool ok) { *loaded = ok; }, false);
    session.runUntil([&] { return loaded->has_value(); }, HeadlessTour::kAnswerWaitSeconds);
    return loaded->value_or(false);
}

}  // namespace

bool RewardsTourSteps::shopOffers(HeadlessSession& session) {
    engine::Scene* scene = session.runningScene();
    // The claim steps need a daily reward that is still open, so a player who has taken it fails
    // here and not at the tap.
    if (scene == nullptr || Server::isDailyReward()) {
        return fail("no scene for the shop, or the daily reward is taken already");
    }
    scene->addChild(ShopLayer::create());
    session.runFor(kSettleSeconds);
    if (session.findNode(kShopDaily) == nullptr) {
        return fail("the shop offers no daily reward to a new player");
    }
    return true;
}

bool RewardsTourSteps::shopDailyCollected(HeadlessSession& session) {
    // The step returns before the shop is rebuilt, because finishShopClaim() can only notice a
    // swap that happens after it has started waiting.
    if (!session.tap(kShopDaily) || !coinsFly(session)) {
        return fail("the daily claim flew no coins");
    }
    return true;
}

bool RewardsTourSteps::finishShopClaim(HeadlessSession& session) {
    if (!waitForRebuilt(session, ShopLayer::kName)) {
        return fail("the shop was not rebuilt after the daily claim");
    }
    // waitForRebuilt() has just seen the new shop in the scene, so the lookup is used without a
    // null check.
    engine::Node* window = find(session, ShopLayer::kName)->getChildByName("Window");
    // Two independent signs must agree: the offer's node is gone from the window, and the player
    // record says the reward is taken.
    if (window == nullptr || window->getChildByName(ShopLayer::offerName(1)) != nullptr ||
        !Server::isDailyReward()) {
        return fail("the rebuilt shop still offers the daily reward");
    }
    close(session, ShopLayer::kName);
    return true;
}

bool RewardsTourSteps::vipCards(HeadlessSession& session) {
    // The lobby's last step leaves its refusal showing; the cards open once it has gone.
    if (!session.runUntil([&] { return find(session, MessageBox::kNodeName) == nullptr; },
                          HeadlessTour::kAnswerWaitSeconds)) {
        return fail("a message box stays over the lobby");
    }
    // The commands write to the server's database, so the record has to be loaded again before the
    // client can know of the cards. The first failure skips the rest.
    if (!admin({"grant-vip", "--type", "1", "--days", "30"}) ||
        !admin({"grant-vip", "--type", "2", "--days", "5"}) || !reloadRecord(session)) {
        return false;
    }
    VIPLayer::load();
    if (!waitFor(session, VIPLayer::kName) || session.findNode(kVIPClaim) == nullptr) {
        return fail("the VIP cards show no claim for an active card");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool RewardsTourSteps::vipDailyClaimed(HeadlessSession& session) {
    if (!session.tap(kVIPClaim) || !coinsFly(session)) {
        return fail("the daily VIP claim flew no coins");
    }
    return true;
}

bool RewardsTourSteps::bank(HeadlessSession& session) {
    // The claim from the step before is finished first: the card that had the button must now show
    // a countdown in the new popup.
    if (!waitForRebuilt(session, VIPLayer::kName) ||
        session.findNode(std::string(VIPLayer::kName) + "/Window/Card0/Countdown") == nullptr) {
        return fail("the claimed VIP card shows no countdown");
    }
    close(session, VIPLayer::kName);
    // As with the VIP cards, the bank is set up on the server first and reaches the client through
    // the reload.
    if (!admin({"activate-bank", "--type", "1"}) || !reloadRecord(session)) {
        return false;
    }
    BankLayer::load();
    if (!waitFor(session, BankLayer::kName) || session.findNode(kBankCash) == nullptr) {
        return fail("the active bank shows no cash button");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool RewardsTourSteps::bankWithdrawn(HeadlessSession& session) {
    if (!session.tap(kBankCash) || !coinsFly(session)) {
        return fail("the withdrawal flew no coins");
    }
    return true;
}

bool RewardsTourSteps::lotteryStageOne(HeadlessSession& session) {
    if (!waitForRebuilt(session, BankLayer::kName)) {
        return fail("the bank was not rebuilt after the withdrawal");
    }
    close(session, BankLayer::kName);
    engine::Scene* scene = session.runningScene();
    if (scene == nullptr) {
        return fail("no scene for the lottery");
    }
    // The argument counts from 0: create(0) is the wheel that the messages call stage 1, and
    // create(1) is stage 2.
    scene->addChild(LotteryLayer::create(0));
    session.runFor(kSettleSeconds);
    return find(session, LotteryLayer::kName) != nullptr;
}

bool RewardsTourSteps::lotteryStageTwoPrize(HeadlessSession& session) {
    // The wheel was never spun, so its close button must take it away by the time tap() returns;
    // no further wait is made for it.
    if (!session.tap(kLotteryClose) || find(session, LotteryLayer::kName) != nullptr) {
        return fail("the idle stage-1 wheel did not close");
    }
    if (!admin({"grant-lottery"}) || !reloadRecord(session)) {
        return false;
    }
    auto* wheel = LotteryLayer::create(1);
    session.runningScene()->addChild(wheel);
    // The lambda reads the wheel through a bare pointer, and a win leads to the wheel being
    // replaced in the scene. This reference keeps the object alive until the wait is over.
    const engine::RefPtr<LotteryLayer> keep = wheel;
    if (!session.runUntil([&] { return wheel->wheelState().state() == LotteryWheel::State::Won; },
                          HeadlessTour::kAnswerWaitSeconds)) {
        return fail("the entitled stage-2 wheel did not spin to a prize");
    }
    session.runFor(kSettleSeconds);
    return true;
}

void RewardsTourSteps::closeRewardPopups(HeadlessSession& session) {
    // close() passes over popups that are not open, so this can follow any of the steps, even one
    // that stopped halfway.
    for (const char* name : {InviteLayer::kName, LotteryLayer::kName, BankLayer::kName,
                             VIPLayer::kName, ShopLayer::kName}) {
        close(session, name);
    }
}

bool RewardsTourSteps::invitations(HeadlessSession& session) {
    const bool handedOver = session.runUntil(
        [&] {
            // The name alone would also match the wheel that has just won, so the idle state is
            // what shows that a new one has taken its place.
            auto* now = dynamic_cast<LotteryLayer*>(find(session, LotteryLayer::kName));
            return now != nullptr && now->wheelState().isIdle();
        },
        HeadlessTour::kAnswerWaitSeconds);
    if (!handedOver) {
        return fail("the stage-2 win did not hand over to a new wheel");
    }
    close(session, LotteryLayer::kName);
    const InviteLayer* page = openInvitations(session);
    if (page == nullptr) {
        return false;
    }
    // Code and ID code are copied out now, because the page will be gone and another player signed
    // in when they are needed.
    shownInvitationCode() = page->info().code;
    inviterIdCode() = Server::getIDCode();
    // An unusable code is caught here, where the cause is plain, and not when the other player
    // types it.
    if (shownInvitationCode().empty() || shownInvitationCode() == Server::getIDCode()) {
        return fail("the invitation page shows no invitation code of its own");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool RewardsTourSteps::invitationAccepted(HeadlessSession& session) {
    // Both helpers log their own reason, so the step only passes the failure on.
    if (!waitForNoMessage(session) || openInvitations(session) == nullptr) {
        return false;
    }
    auto* input =
        dynamic_cast<engine::EditBox*>(session.findNode(kInviteAccept + "InputFrame/CodeInput"));
    if (input == nullptr) {
        return fail("the invitation page has no code input");
    }
    input->setText(shownInvitationCode());
    if (!session.tap(kInviteAccept + "AcceptButton") ||
        !waitForRebuilt(session, InviteLayer::kName)) {
        return fail("the page was not rebuilt after accepting the code");
    }
    // The page is looked up afresh, since the one that took the code has been replaced.
    const auto* page = dynamic_cast<InviteLayer*>(find(session, InviteLayer::kName));
    if (!page->info().accepted) {
        return fail("the rebuilt page does not show the invitation as accepted");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool RewardsTourSteps::inviterSignedInAgain(HeadlessSession& session) {
    // The page left open by invitationAccepted() has to go before the logout works its way through
    // the lobby.
    close(session, InviteLayer::kName);
    if (!AccountTourSteps::logout(session) || !LoginTourSteps::guestSignIn(session)) {
        return false;
    }
    // A successful sign-in is not enough, as a new guest would pass too. The ID code must equal
    // the one invitations() noted.
    return Server::getIDCode() == inviterIdCode() ||
           fail("the guest sign-in on this device did not bring the inviter back");
}

bool RewardsTourSteps::invitationReward(HeadlessSession& session) {
    const InviteLayer* page = waitForNoMessage(session) ? openInvitations(session) : nullptr;
    if (page == nullptr) {
        return false;
    }
    const auto* claim = dynamic_cast<engine::Control*>(session.findNode(kInviteGet));
    // The button's presence is not enough: it must be enabled, and the page must count at least
    // one friend.
    if (page->info().count < 1 || claim == nullptr || !claim->isEnabled()) {
        return fail("the inviter's page offers no reward for the friend who accepted");
    }
    session.runFor(kSettleSeconds);
    return true;
}

bool RewardsTourSteps::invitationRewardClaimed(HeadlessSession& session) {
    // Read before the tap, since the claim changes the balance that invitationRewardRecorded()
    // measures from.
    coinsBeforeReward() = Server::getUserCoins();
    if (!session.tap(kInviteGet) || !coinsFly(session)) {
        return fail("the invitation reward flew no coins");
    }
    return true;
}

bool RewardsTourSteps::invitationRewardRecorded(HeadlessSession& session) {
    if (!waitForRebuilt(session, InviteLayer::kName)) {
        return fail("the invitation page was not rebuilt after the claim");
    }
    const double expected =
        coinsBeforeReward() + static_cast<double>(InviteAnswers::kCoinsPerFriend);
    // This is a lower bound, so coins from elsewhere do not fail the step. If the balance was 1000
    // and a friend brought 200, then 1200 or more would pass.
    if (Server::getUserCoins() < expected) {
        return fail("the record loaded after the claim does not hold the friend's reward");
    }
    session.runFor(kSettleSeconds);
    return true;
}
