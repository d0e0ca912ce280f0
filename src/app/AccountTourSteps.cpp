/*
 * Drives the account popups as a user would, by tapping nodes found by their path, then checks the
 * stored state behind them. Steps share the gift code and the second of the last code sent, so
 * redeeming must run before the step that tries the used code. Helpers reach the needed popup from
 * the lobby, the settings or the redeem popup, and codes go through one submitting method that
 * waits for the message box. A failed check logs its reason and makes the step return false; waits
 * are bounded, so a missing answer can't hang the tour.
 */
#include "app/AccountTourSteps.h"

#include <string>

#include "account/LoginScene.h"
#include "account/RedeemLayer.h"
#include "account/SettingLayer.h"
#include "account/SettingRow.h"
#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "app/HeadlessTour.h"
#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/base/UnixClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "lobby/CommonTopLayer.h"
#include "net/Server.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"
#include "ui/LumoControlSwitch.h"
#include "ui/MessageBox.h"

namespace {

// The same amount twice: as text for the admin command and as a number for the coin check, so both
// must change together.
constexpr const char* kGiftCoins = "5000";
constexpr double kGiftAmount = 5000.0;
constexpr const char* kUnknownCode = "NOSUCHCODE2024";
const std::string kWindow = std::string(SettingLayer::kName) + "/Window/";
const std::string kRedeemWindow = std::string(RedeemLayer::kName) + "/Window/";
// Long enough for a switch to slide and a message to be read in the picture.
constexpr double kSettleSeconds = 0.3;

// The code made for the tour, kept between its steps.
std::string giftCode;
// The Unix second of the last code sent.
std::int64_t lastSentSecond = 0;

// Gives false back, so a caller can log and leave in one return.
bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

std::string text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// Runs `create-code` on the embedded server's database; the code, or "" when it failed.
std::string createGiftCode() {
    std::string output;
    // A status other than 0 means failure, and the output then goes to the log; on success it
    // starts with the code, which ends at the first space.
    if (EmbeddedServer::admin(engine::FileUtils::getInstance()->getWritablePath(),
                              {"create-code", "--coins", kGiftCoins}, output) != 0) {
        engine::Log::error("tour", "create-code: " + output);
        return {};
    }
    // "CODE coins=C uses=N expires=TIME"
    return output.substr(0, output.find(' '));
}

// Whether a label below `node` says `expected`.
bool saysText(const engine::Node& node, const std::string& expected) {
    // The match is exact, and the search goes depth first through the children, ending at the
    // first hit.
    const auto* label = dynamic_cast<const engine::Label*>(&node);
    if (label != nullptr && label->getString() == expected) {
        return true;
    }
    for (const auto& child : node.getChildren()) {
        if (saysText(*child, expected)) {
            return true;
        }
    }
    return false;
}

engine::Node* messageBox(HeadlessSession& session) {
    engine::Scene* scene = session.runningScene();
    return scene != nullptr ? scene->getChildByName(MessageBox::kNodeName) : nullptr;
}

// Lets a shown message box and a coin flight end.
void waitUntilQuiet(HeadlessSession& session) {
    // The result is dropped: after the longest wait the calling step goes on and its own checks
    // decide.
    session.runUntil(
        [&session] {
            engine::Scene* scene = session.runningScene();
            return messageBox(session) == nullptr &&
                   scene->getChildByName(CoinPackage::kLayerName) == nullptr;
        },
        HeadlessTour::kAnswerWaitSeconds);
}

// Opens the settings with the lobby's top-bar button.
bool openSettings(HeadlessSession& session) {
    if (!session.tap(std::string(CommonTopLayer::kName) + "/" + CommonTopLayer::kBarName + "/" +
                     CommonTopLayer::kSettingName)) {
        return false;
    }
    // Gives the popup a frame before it is looked for.
    session.stepFrame();
    return session.runningScene()->getChildByName(SettingLayer::kName) != nullptr ||
           fail("the top bar's settings button opened no settings");
}

// The settings in front: the redeem popup over them closed, or the settings opened.
bool showSettings(HeadlessSession& session) {
    engine::Scene* scene = session.runningScene();
    if (scene->getChildByName(RedeemLayer::kName) != nullptr) {
        // Closing the redeem popup brings the settings back, so nothing needs to be opened.
        return session.tap(kRedeemWindow + "CloseButton");
    }
    return scene->getChildByName(SettingLayer::kName) != nullptr || openSettings(session);
}

bool openRedeem(HeadlessSession& session) {
    // An open redeem popup is used again; otherwise the way leads through the settings, opened
    // first if needed.
    if (session.runningScene()->getChildByName(RedeemLayer::kName) != nullptr) {
        return true;
    }
    if (session.runningScene()->getChildByName(SettingLayer::kName) == nullptr &&
        !openSettings(session)) {
        return false;
    }
    return session.tap(kWindow + "RedeemButton");
}

}  // namespace

bool AccountTourSteps::settingsSwitches(HeadlessSession& session) {
    if (!openSettings(session)) {
        return false;
    }
    // A tap flips a switch, so both must be on beforehand for the check below to pass.
    for (int row : {SettingLayer::kSoundRow, SettingLayer::kScreenLockRow}) {
        if (!session.tap(kWindow + SettingRow::nameOf(row) + "/Switch")) {
            return false;
        }
    }
    session.runFor(kSettleSeconds);
    // Music is checked too, because the sound switch stores both.
    if (CommonUtils::getSoundAvailable() || CommonUtils::getMusicAvailable() ||
        Server::getPreventScreenLock()) {
        return fail("the settings switches did not store their new states");
    }
    return true;
}

bool AccountTourSteps::redeemCode(HeadlessSession& session) {
    giftCode = createGiftCode();
    if (giftCode.empty()) {
        return fail("the server's create-code made no code");
    }
    const double coinsBefore = Server::getUserCoins();
    if (!openRedeem(session) || !submitCode(session, giftCode, "")) {
        return false;
    }
    // With 1000 coins before, this waits for at least 6000.
    if (!session.runUntil(
            [coinsBefore] { return Server::getUserCoins() >= coinsBefore + kGiftAmount; },
            HeadlessTour::kAnswerWaitSeconds)) {
        return fail("the redeemed code did not add its coins");
    }
    return true;
}

bool AccountTourSteps::redeemUsedCode(HeadlessSession& session) {
    // A box left from the last code would otherwise be taken at once for the answer to this one.
    waitUntilQuiet(session);
    const double coinsBefore = Server::getUserCoins();
    if (!openRedeem(session) || !submitCode(session, giftCode, "RedeemCodeUsed")) {
        return false;
    }
    return Server::getUserCoins() == coinsBefore || fail("a used code changed the coins");
}

bool AccountTourSteps::redeemUnknownCode(HeadlessSession& session) {
    waitUntilQuiet(session);
    return openRedeem(session) && submitCode(session, kUnknownCode, "RedeemCodeNo");
}

bool AccountTourSteps::logout(HeadlessSession& session) {
    waitUntilQuiet(session);
    if (!showSettings(session) || !session.tap(kWindow + "LogoutButton") ||
        !session.tap(std::string("LogoutLayer/Window/ConfirmButton"))) {
        return false;
    }
    session.runUntil(
        [&session] { return dynamic_cast<LoginScene*>(session.runningScene()) != nullptr; },
        HeadlessTour::kAnswerWaitSeconds);
    if (dynamic_cast<LoginScene*>(session.runningScene()) == nullptr) {
        return fail("the logout did not lead to the login scene");
    }
    // The stored sign-in must be gone as well, not only the scene changed.
    return Server::getIDCode().empty() || fail("the logout kept the ID code");
}

bool AccountTourSteps::submitCode(HeadlessSession& session, const std::string& code,
                                  const std::string& messageKey) {
    // Looks in the open redeem popup; a missing node and one of another class both end here as
    // null.
    auto* input = dynamic_cast<engine::EditBox*>(session.findNode(kRedeemWindow + "CodeInput"));
    if (input == nullptr) {
        return fail("the redeem popup has no code input");
    }
    input->setText(code);
    // The server answers a request repeated with the same parameters ("lt" included) with its
    // first answer, so the used code must go out in a later second than its redemption.
    session.runUntil([] { return engine::UnixClock::current().nowSeconds() != lastSentSecond; },
                     HeadlessTour::kAnswerWaitSeconds);
    // Noted just before the tap for the next code to compare: one sent in second 100 makes the
    // next wait until the clock shows another second. The starting 0 lets the first code go at
    // once.
    lastSentSecond = engine::UnixClock::current().nowSeconds();
    if (!session.tap(kRedeemWindow + "ConfirmButton")) {
        return false;
    }
    // Any message box counts here, whatever it says; the text is compared after the pause.
    if (!session.runUntil([&session] { return messageBox(session) != nullptr; },
                          HeadlessTour::kAnswerWaitSeconds)) {
        return fail("no message followed the code " + code);
    }
    session.runFor(kSettleSeconds);
    if (!messageKey.empty() && !saysText(*messageBox(session), text(messageKey))) {
        return fail("the code " + code + " was not answered with " + messageKey);
    }
    return true;
}
