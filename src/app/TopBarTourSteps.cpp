/*
 * Drives the lobby's top bar by tapping named nodes, then checks what the scene graph shows
 * against the record held by Server. The steps share the running scene and build on each other, so
 * they run in a fixed order. placeholderPopups() leaves a popup that levelPopup() closes,
 * levelPopup() leaves one for levelUp(), and levelUp() leaves one for statusPage(). The two tab
 * steps and statusBack() need the status page that statusPage() opened.
 */
#include "app/TopBarTourSteps.h"

#include <cstdio>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "lobby/AccountLevelLayer.h"
#include "lobby/AccountUpgradeLayer.h"
#include "lobby/ComingNextPopup.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/StatusLayer.h"
#include "net/Server.h"
#include "ui/MessageBox.h"

namespace {

// The level-up's fill and flash take about 1.2 s.
constexpr double kLevelUpSeconds = 2.0;
// Frames run for this long after a tap before its effect is checked.
constexpr double kSettleSeconds = 0.3;

bool fail(const std::string& reason) {
    engine::Log::error("tour", reason);
    return false;
}

std::string barPath(const char* button) {
    return std::string(CommonTopLayer::kName) + "/" + CommonTopLayer::kBarName + "/" + button;
}

// The status page has a top bar of its own with the same node name as the lobby's. Starting the
// path at the page keeps the tap off the lobby's bar underneath.
std::string pagePath(const std::string& below) {
    return std::string(StatusLayer::kName) + "/" + CommonTopLayer::kName + "/" + below;
}

// Removes the popup of that name from the running scene, as its close button does.
void closeNamed(HeadlessSession& session, const char* name) {
    // A popup that is not there is passed over, so a step can call this without knowing what the
    // step before left.
    if (engine::Node* popup = session.runningScene()->getChildByName(name)) {
        popup->removeFromParent();
    }
}

// The stand-in popup the last tap opened, on top of the running scene.
ComingNextPopup* comingNext(HeadlessSession& session) {
    const auto& children = session.runningScene()->getChildren();
    // Only the last child counts: a popup with another node added after it gives null, as does a
    // scene without children.
    return children.empty() ? nullptr : dynamic_cast<ComingNextPopup*>(children.back().get());
}

void closeComingNext(HeadlessSession& session) {
    if (ComingNextPopup* popup = comingNext(session)) {
        popup->removeFromParent();
    }
}

// Shared by the tab steps. It needs the status page open already, and compares the page's own
// number with the one asked for, so a tap that lands but switches nothing still fails.
bool opensPage(HeadlessSession& session, const std::string& tab, int page) {
    if (!session.tap(tab)) {
        return false;
    }
    session.runFor(kSettleSeconds);
    auto* status = dynamic_cast<StatusLayer*>(session.findNode(StatusLayer::kName));
    if (status == nullptr || status->getPage() != page) {
        return fail("the status page did not show page " + std::to_string(page));
    }
    return true;
}

}  // namespace

bool TopBarTourSteps::topBar(HeadlessSession& session) {
    // The lobby's last step may have left its message up; it would take the next tap.
    session.runningScene()->removeChildByName(MessageBox::kNodeName);
    auto* bar = dynamic_cast<CommonTopLayer*>(session.findNode(CommonTopLayer::kName));
    if (bar == nullptr) {
        return fail("the lobby shows no top bar");
    }
    session.runFor(kSettleSeconds);
    char coins[64];
    // The label has to match this text exactly: 1234.5 coins must read "1234.50", with two
    // decimals and no thousands separators. The cast is there because "%Lf" takes a long double.
    std::snprintf(coins, sizeof coins, "%.2Lf", static_cast<long double>(Server::getUserCoins()));
    if (bar->getCoinLabel()->getString() != coins) {
        return fail("the top bar shows " + bar->getCoinLabel()->getString() + " coins, not " +
                    coins);
    }
    if (bar->getLevelLabel()->getString() != std::to_string(Server::getUserLevel())) {
        return fail("the top bar shows another level than the record's");
    }
    return true;
}

bool TopBarTourSteps::placeholderPopups(HeadlessSession& session) {
    for (const char* button :
         {CommonTopLayer::kCoinName, CommonTopLayer::kMonthName, CommonTopLayer::kBankName}) {
        // Closed before each tap, because a popup left by the previous button would satisfy the
        // check below even if this button opened nothing.
        closeComingNext(session);
        if (!session.tap(barPath(button))) {
            return false;
        }
        if (comingNext(session) == nullptr) {
            return fail(std::string(button) + " opened no popup");
        }
    }
    return true;
}

bool TopBarTourSteps::levelPopup(HeadlessSession& session) {
    closeComingNext(session);
    if (!session.tap(barPath(CommonTopLayer::kLevelName))) {
        return false;
    }
    return session.findNode(AccountLevelLayer::kName) != nullptr;
}

bool TopBarTourSteps::levelUp(HeadlessSession& session) {
    closeNamed(session, AccountLevelLayer::kName);
    // The level is raised by one and written before the experience, which is worked out for the
    // new level.
    const unsigned level = Server::getUserLevel() + 1;
    Server::setUserLevel(level);
    // A quarter of the new level's upgrade amount: if that is 1000, the record gets 250, which is
    // short of a further level.
    Server::setUserExp(Server::getUserUpgradeExp(level) / 4, true);
    session.runFor(kLevelUpSeconds);
    auto* popup = dynamic_cast<AccountUpgradeLayer*>(session.findNode(AccountUpgradeLayer::kName));
    if (popup == nullptr) {
        return fail("the level-up opened no popup");
    }
    // Compared with the level just written, so a popup that still shows the old number fails.
    if (popup->getBadge().digits->getString() != std::to_string(level)) {
        return fail("the level-up popup shows another level");
    }
    return true;
}

bool TopBarTourSteps::statusPage(HeadlessSession& session) {
    // The level-up popup is removed first, so that it does not lie over the status button when it
    // is tapped.
    closeNamed(session, AccountUpgradeLayer::kName);
    if (!session.tap(barPath(CommonTopLayer::kStatusName))) {
        return false;
    }
    session.runFor(kSettleSeconds);
    return session.findNode(StatusLayer::kName) != nullptr;
}

bool TopBarTourSteps::statusBenefits(HeadlessSession& session) {
    // The same constant picks the tab's name and the expected page, so the two cannot drift apart.
    return opensPage(session, pagePath(StatusLayer::kTabNames[StatusLayer::kBenefitsPage]),
                     StatusLayer::kBenefitsPage);
}

bool TopBarTourSteps::statusQuestions(HeadlessSession& session) {
    return opensPage(session, pagePath(StatusLayer::kTabNames[StatusLayer::kQuestionsPage]),
                     StatusLayer::kQuestionsPage);
}

bool TopBarTourSteps::statusBack(HeadlessSession& session) {
    if (!session.tap(
            pagePath(std::string(CommonTopLayer::kBarName) + "/" + CommonTopLayer::kBackName))) {
        return false;
    }
    session.runFor(kSettleSeconds);
    // The lobby scene keeps running beneath the page, so the return is proved by the page no
    // longer being a child of it.
    return session.runningScene()->getChildByName(StatusLayer::kName) == nullptr;
}
