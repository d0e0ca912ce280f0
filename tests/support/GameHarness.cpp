/*
 * Connects the engine harness to the scripted server and the recorders so that a test can act on
 * screens by node path and on requests by endpoint. A sent request triggers requestArrived, which
 * applies a scripted answer, holds it for releaseHeld, or leaves the request pending for
 * answerPending. After each rendered frame observeFrame shows the scene to the recorders. Calls
 * that cannot do what the test asked, such as a tap on a hidden node, add a test failure with the
 * reason and return false.
 */
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/MainThreadQueue.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Control.h"
#include "net/Server.h"
#include "tests/support/FrameWait.h"
#include "tests/support/SceneSearch.h"

namespace {

// The names from the scene down to `node`, as a path ("Panel_1/Button_2").
std::string pathOf(const engine::Node& node) {
    std::string path;
    // Stops at the node without a parent, so the scene's own name is left out and the scene itself
    // gives an empty path.
    for (const engine::Node* current = &node; current && current->getParent();
         current = current->getParent()) {
        path = current->getName() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// How far `path` leads below `root` before a name is missing.
std::string missingStep(engine::Node& root, const std::string& path) {
    // Walks one name at a time. For "Panel_1/Button_2" with only the panel present, the result is
    // 'Panel_1' has no child 'Button_2'.
    engine::Node* node = &root;
    std::string reached;
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no slash left, find returns npos and the minimum turns it into the path's length;
        // start then becomes size + 1, which ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        node = node->getChildByName(name);
        if (!node) {
            return (reached.empty() ? "the scene" : "'" + reached + "'") + " has no child '" +
                   name + "'";
        }
        reached += (reached.empty() ? "" : "/") + name;
        start = slash + 1;
    }
    return "found";
}

// Either direction counts: a parent may listen on behalf of its child, and a child may take the
// touch meant for the tapped node. A null claimer, from a listener without a node, is never
// related.
bool related(const engine::Node* claimer, const engine::Node& target) {
    return claimer && (SceneSearch::isSelfOrAncestor(claimer, target) ||
                       SceneSearch::isSelfOrAncestor(&target, *claimer));
}

}  // namespace

GameHarness::GameHarness(std::string deviceUID) : store_(std::move(deviceUID)) {
    // Both callbacks capture this, which is why the header forbids copying the harness.
    engine_.http().setSendObserver([this](std::size_t id) { requestArrived(id); });
    engine_.director().setRenderHook([this](engine::Scene& scene) { observeFrame(scene); });
}

// The recorders and answer tables are destroyed before engine_, so the callbacks are removed
// first; otherwise the engine could still call into members that are gone.
GameHarness::~GameHarness() {
    engine_.http().setSendObserver(nullptr);
    engine_.director().setRenderHook(nullptr);
}

void GameHarness::signIn(const std::string& idCode) {
    Server::setIDCode(idCode);
    // The time comes from the virtual clock, so the server time agrees with what the test steps
    // through.
    Server::setServerTime(engine_.unixTime());
}

void GameHarness::signOut() {
    Server::setIDCode("");
    Server::setServerTime(0);
}

engine::Scene* GameHarness::runScene(engine::Scene* scene) {
    return engine_.runScene(scene);
}

engine::Node* GameHarness::find(const std::string& path) const {
    return engine_.findNode(path);
}

bool GameHarness::tap(const std::string& path) {
    engine::Scene* scene = engine_.director().getRunningScene();
    engine::Node* node = scene ? find(path) : nullptr;
    if (!node) {
        ADD_FAILURE() << "tap \"" << path << "\": no such node ("
                      << (scene ? missingStep(*scene, path) : "no running scene") << ")";
        return false;
    }
    // Checked before the press, so a refused tap sends no touch into the scene.
    if (const std::string reason = whyNotTappable(*node); !reason.empty()) {
        ADD_FAILURE() << "tap \"" << path << "\": " << reason;
        return false;
    }
    // The press or release may run a handler that removes the node from the scene; this reference
    // keeps it valid until the tap is over.
    const engine::RefPtr<engine::Node> keepAlive = node;
    engine_.press(node);
    // Read while the finger is still down, since the claim belongs to the current touch. The
    // release follows in either case, so a failed tap leaves no finger pressed for the next one.
    const std::string reason = whyNotClaimed(*node);
    engine_.release();
    if (!reason.empty()) {
        ADD_FAILURE() << "tap \"" << path << "\": " << reason;
        return false;
    }
    return true;
}

std::string GameHarness::whyNotTappable(const engine::Node& node) const {
    if (engine_.isTouching()) {
        return "a finger is already down";
    }
    // A node is shown only if its whole chain of parents is visible, so the walk goes up to the
    // scene and names the first hidden one.
    for (const engine::Node* current = &node; current; current = current->getParent()) {
        if (!current->isVisible()) {
            return current == &node ? "it is hidden"
                                    : "its ancestor \"" + pathOf(*current) + "\" is hidden";
        }
    }
    // Other node types have no enabled state to ask, so for them the claim check after the press
    // decides.
    if (const auto* control = dynamic_cast<const engine::Control*>(&node)) {
        if (!control->isEnabled()) {
            return "the control is disabled";
        }
        if (!control->isTouchEnabled()) {
            return "the control takes no touches";
        }
    }
    return {};
}

std::string GameHarness::whyNotClaimed(const engine::Node& node) const {
    const std::vector<const engine::EventListener*> claimers =
        engine_.director().getEventDispatcher().getTouchClaimers(
            engine::testing::Harness::kTouchId);
    if (claimers.empty()) {
        return "nothing claimed the touch";
    }
    // One related claimer is enough, even if other listeners claimed the same touch.
    for (const engine::EventListener* claimer : claimers) {
        if (related(claimer->getSceneGraphNode(), node)) {
            return {};
        }
    }
    // None was related, so the first claimer is named; one without a node is reported as a
    // listener of fixed priority.
    const engine::Node* other = claimers.front()->getSceneGraphNode();
    return other ? "the touch was claimed by \"" + pathOf(*other) + "\" instead"
                 : "the touch was claimed by a listener of fixed priority instead";
}

bool GameHarness::runUntil(const std::function<bool()>& condition, double seconds) {
    return FrameWait::runUntil(engine_, condition, seconds);
}

void GameHarness::answerEvery(const std::string& endpoint, ScriptedAnswer answer) {
    script_.onEvery(endpoint, std::move(answer));
}

void GameHarness::answerCall(const std::string& endpoint, int callNumber, ScriptedAnswer answer) {
    script_.onCall(endpoint, callNumber, std::move(answer));
}

bool GameHarness::answerPending(const std::string& endpoint, const ScriptedAnswer& answer) {
    const std::vector<std::size_t> pending = pendingIds(endpoint);
    if (pending.empty()) {
        ADD_FAILURE() << "no request to \"" << endpoint << "\" is waiting for an answer";
        return false;
    }
    // The ids come oldest first, so repeated calls answer the requests in the order they were
    // sent.
    answer.applyTo(server_, pending.front());
    return true;
}

std::vector<std::size_t> GameHarness::pendingIds(const std::string& endpoint) const {
    std::vector<std::size_t> pending;
    for (const std::size_t id : engine_.http().unansweredIds()) {
        // A scripted request can still be unanswered, for instance while its answer is held or set
        // to "never"; the second test keeps it out of the test's hands.
        if (engine_.http().request(id).endpoint == endpoint && !script_.handled(id)) {
            pending.push_back(id);
        }
    }
    return pending;
}

bool GameHarness::releaseHeld(std::size_t id, std::function<void()> then) {
    const std::optional<ScriptedAnswer> answer = held_.take(id);
    if (!answer) {
        ADD_FAILURE() << "request " << id << " has no held answer";
        return false;
    }
    // Any delay in the script is replaced by zero, because the test has chosen this moment for
    // delivery.
    answer->lateByFrames(0).applyTo(server_, id);
    // Posted after the answer, so the queue runs it behind the answer's completion in the same
    // drain.
    if (then) {
        engine_.director().getMainThreadQueue().post(std::move(then));
    }
    return true;
}

std::size_t GameHarness::requestCount(const std::string& endpoint) const {
    const auto& requests = engine_.http().requests();
    return static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(),
                      [&endpoint](const auto& request) { return request.endpoint == endpoint; }));
}

// The mark is the number of calls recorded so far, which is also the index of the next one.
std::size_t GameHarness::soundMark() {
    return engine_.audio().calls().size();
}

std::vector<std::string> GameHarness::effectsPlayedSince(std::size_t mark) {
    const std::vector<engine::AudioCall>& calls = engine_.audio().calls();
    std::vector<std::string> names;
    // Limited to the list's size, so a mark beyond the end gives an empty result.
    for (std::size_t index = std::min(mark, calls.size()); index < calls.size(); ++index) {
        if (calls[index].operation == engine::AudioCall::Operation::PlayEffect) {
            names.push_back(std::filesystem::path(calls[index].file).stem().string());
        }
    }
    return names;
}

void GameHarness::requestArrived(std::size_t id) {
    // The script counts the call even when it has no rule for it, which keeps the numbers used by
    // answerCall in step with the requests.
    const auto answer = script_.arrived(id, engine_.http().request(id).endpoint);
    if (!answer) {
        return;
    }
    if (answer->isHeld()) {
        held_.hold(id, *answer);
    } else {
        answer->applyTo(server_, id);
    }
}

void GameHarness::observeFrame(engine::Scene& scene) {
    messageBoxes_.observe(scene);
    waitMask_.observe(scene);
}
