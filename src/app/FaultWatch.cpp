/*
 * Follows one spoilt exchange from arming the rule to the player's way out of it. Requests and
 * their ends drive the state: the first hit fixes the step and the expected texts, and the end of
 * a faulted exchange takes the rule off. In between, a pass per frame reads the scene for
 * messages, compares the coins shown with the server's and, after the stop, taps Retry. All
 * findings gather in one report, whose hit count also decides whether a message counts. The step
 * name must be set before the step sends its requests, or the fault is booked on the step before.
 */
#include "app/FaultWatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/EmbeddedServer.h"
#include "app/HeadlessSession.h"
#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/SpinWarningLayer.h"
#include "lobby/CommonTopLayer.h"
#include "net/Server.h"
#include "ui/MessageBox.h"

namespace {

constexpr const char* kRecordLoad = "loadinfo";
constexpr const char* kWarningWindow = "Window";
// Not the tour's own finger, which its steps press and lift within a step.
constexpr int kPlayerTouchId = 1;
constexpr int kRetryFrames = 60;
// The top bar shows coins with two decimals, rounded.
constexpr double kShownRounding = 0.005;

void visit(engine::Node& node, const std::function<void(engine::Node&)>& action) {
    action(node);
    for (const auto& child : node.getChildren()) {
        visit(*child, action);
    }
}

}  // namespace

FaultWatch::FaultWatch(const FaultTourPlan& plan, EmbeddedServer& server, HeadlessSession& session)
    : plan_(plan), server_(server), session_(session) {
    report_.endpoint = plan.endpoint;
    report_.fault = plan.fault;
    report_.rule = plan.rule.text();
}

// After a refusal the watch stays inert: no request counts as a hit and faultStopped never turns
// true.
bool FaultWatch::arm(std::string& error) {
    armed_ = server_.setFaults({plan_.rule}, error);
    return armed_;
}

// Takes what lies between the last slash and the last ".do", so a path ending in
// "/loadinfo.do?x=1" gives "loadinfo". The result is empty when either is missing or the last
// slash comes after ".do".
std::string FaultWatch::endpointOf(const std::string& url) {
    const std::size_t start = url.rfind('/');
    const std::size_t end = url.rfind(".do");
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return {};
    }
    return url.substr(start + 1, end - start - 1);
}

void FaultWatch::requestSent(const std::string& url) {
    if (!armed_ || endpointOf(url) != plan_.endpoint) {
        return;
    }
    // Only the first hit fills in the step and the texts. Further requests sent before the fault
    // stops just raise the count.
    if (report_.hits++ == 0) {
        report_.faultedStep = step_;
        // The string table loads with the game, so the texts are looked up once it runs.
        for (const std::string& key : plan_.expectedMessages) {
            report_.expectedMessages.push_back(LocalLanguage::getInstance()->localizedString(key));
        }
    }
}

void FaultWatch::exchangeFinished(const std::string& url, bool succeeded) {
    const std::string endpoint = endpointOf(url);
    const bool faulted = armed_ && endpoint == plan_.endpoint;
    // A spoilt record load must not move the bound of checkTopBars, so whether the exchange was
    // faulted is settled above, before disarm clears the flag. Without an ID code there is no
    // player to look up.
    if (endpoint == kRecordLoad && succeeded && !faulted && !Server::getIDCode().empty()) {
        loadedCoins_ = server_.playerCoins(Server::getIDCode());
    }
    if (faulted) {
        disarm();
    }
}

void FaultWatch::disarm() {
    std::string error;
    if (!server_.setFaults({}, error)) {
        engine::Log::error("faults", "the fault did not stop: " + error);
    }
    // Both flags change even when the server refuses the empty rule list, so the tour goes on and
    // the failure is only logged. Nothing sets them back, so later requests to the endpoint are no
    // longer counted.
    armed_ = false;
    stopped_ = true;
}

void FaultWatch::observeFrame() {
    observeMessageBox();
    observeExpectedTexts();
    checkTopBars();
    retrySpinWarning();
}

void FaultWatch::retrySpinWarning() {
    engine::EventDispatcher& events = engine::Director::getInstance()->getEventDispatcher();
    // A tap spans two frames. The release comes before the search for the popup, so a finger put
    // down is lifted even when the popup has gone meanwhile, and at the point where it was
    // pressed.
    if (retryPressed_) {
        events.queueTouch(engine::TouchPhase::Ended, kPlayerTouchId, retryAt_);
        retryPressed_ = false;
        return;
    }
    engine::Scene* scene = session_.runningScene();
    engine::Node* warning = scene ? scene->getChildByName(SpinWarningLayer::kName) : nullptr;
    engine::Node* window = warning ? warning->getChildByName(kWarningWindow) : nullptr;
    engine::Node* retry = window ? window->getChildByName(SpinWarningLayer::kRetryName) : nullptr;
    // Starts over whenever the button is missing. The first press falls on the 60th frame counted
    // and the next on the 120th; the frame that lifts the finger returns earlier and is not
    // counted.
    warningFrames_ = stopped_ && retry ? warningFrames_ + 1 : 0;
    // Pressed once the popup has opened, and again while it stays.
    if (warningFrames_ == 0 || warningFrames_ % kRetryFrames != 0) {
        return;
    }
    retryAt_ = HeadlessSession::centreOf(*retry);
    events.queueTouch(engine::TouchPhase::Began, kPlayerTouchId, retryAt_);
    retryPressed_ = true;
}

void FaultWatch::observeExpectedTexts() {
    engine::Scene* scene = session_.runningScene();
    // One prescribed text seen is all the check needs.
    if (!scene || report_.hits == 0 || report_.messageShown()) {
        return;
    }
    std::vector<std::string>& seen = report_.messagesSeen;
    visit(*scene, [this, &seen](engine::Node& node) {
        const auto* label = dynamic_cast<const engine::Label*>(&node);
        if (!label || !label->isVisible()) {
            return;
        }
        const std::string& text = label->getString();
        const auto& expected = report_.expectedMessages;
        // Texts must match whole. The walk repeats each frame while the label is up, so a text
        // already noted is skipped.
        if (std::find(expected.begin(), expected.end(), text) != expected.end() &&
            std::find(seen.begin(), seen.end(), text) == seen.end()) {
            seen.push_back(text);
        }
    });
}

void FaultWatch::observeMessageBox() {
    engine::Scene* scene = session_.runningScene();
    engine::Node* box = scene ? scene->getChildByName(MessageBox::kNodeName) : nullptr;
    if (!box || box == messageBox_.get()) {
        return;
    }
    // Remembered before the hit check, so a box that was already open when the fault struck is not
    // taken for its message. Comparing with the held box also means each one is read once, not on
    // every frame it stays.
    messageBox_ = box;
    if (report_.hits == 0) {
        return;
    }
    visit(*box, [this](engine::Node& node) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
            report_.messagesSeen.push_back(label->getString());
        }
    });
}

std::vector<std::string> FaultWatch::topBarCoins(engine::Node& root) {
    std::vector<std::string> texts;
    visit(root, [&texts](engine::Node& node) {
        const auto* bar = dynamic_cast<const CommonTopLayer*>(&node);
        if (bar && bar->getCoinLabel()) {
            texts.push_back(bar->getCoinLabel()->getString());
        }
    });
    return texts;
}

void FaultWatch::checkTopBars() {
    engine::Scene* scene = session_.runningScene();
    const std::string idCode = Server::getIDCode();
    // While a request is out, the server may already have booked a result the client has yet to
    // hear of, so the two balances can differ without a fault.
    if (!scene || idCode.empty() || session_.http().inFlight() != 0) {
        return;
    }
    const std::vector<std::string> shown = topBarCoins(*scene);
    if (shown.empty()) {
        return;
    }
    const std::optional<double> record = server_.playerCoins(idCode);
    if (!record) {
        return;
    }
    // The higher of the two balances is allowed. If the client loaded 1000 and the server now
    // holds 900, a bar at 1000.00 passes and one at 1000.01 counts as a gain. Before any load the
    // server's balance alone is the bound.
    const double bound = std::max(*record, loadedCoins_.value_or(*record));
    for (const std::string& text : shown) {
        const double coins = std::strtod(text.c_str(), nullptr);
        if (coins > bound + kShownRounding) {
            // Only the first gain is described; later frames just add to the count. A long step
            // name is cut to fit the buffer.
            if (report_.gainFrames++ == 0) {
                char description[160];
                std::snprintf(description, sizeof description,
                              "%s: the top bar showed %.2f, the server held %.2f", step_.c_str(),
                              coins, *record);
                report_.firstGain = description;
            }
            // One bar over the bound settles the frame, so gainFrames counts frames and not bars.
            return;
        }
    }
}
