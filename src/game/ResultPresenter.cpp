/*
 * Builds the whole show of a spin's result up front as a list of callbacks and delays, then runs
 * it as one sequence on the scene. present() picks the steps from the answer, and playAnimation()
 * loads and plays the scene file a step asks for. The delays alone set the pace: a step does not
 * wait for its animation to end. The game's own reactions go through the hooks, the last of which
 * is finish().
 */
#include "game/ResultPresenter.h"

#include <memory>
#include <vector>

#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/NodePath.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "game/GameWidgets.h"

namespace {

constexpr float kLabelSize = 105.0f;
constexpr float kLabelOutline = 4.0f;

}  // namespace

void ResultPresenter::present(engine::Node& scene, const SpinAnswer& answer,
                              const std::string& winText, Hooks hooks) {
    // The callbacks run long after this method has returned, so they share ownership of the hooks.
    // A hook is called without a check, so each one a result can reach has to be set.
    auto shared = std::make_shared<const Hooks>(std::move(hooks));
    std::vector<engine::FiniteTimeAction*> steps;
    const auto call = [&steps](std::function<void()> function) {
        steps.push_back(engine::CallFunc::create(std::move(function)));
    };
    const auto wait = [&steps](float seconds) {
        steps.push_back(engine::DelayTime::create(seconds));
    };
    // A plain pointer is enough, as the sequence runs on this very node.
    engine::Node* host = &scene;
    if (!answer.lines.empty()) {
        call([shared] { shared->drawLines(); });
        wait(kLinesSeconds);
    } else {
        // With no lines to draw, the elements are stopped at once and no time is spent. An answer
        // that won nothing thus goes straight on to finish().
        call([shared] { shared->stopElements(); });
    }
    if (answer.bigWin) {
        call([host, winText] {
            playAnimation(*host, "big", "Panel_2/Node_1", winText, nullptr);
            AudioEngine::playEffect("spinbigwin", 1.0f, false);
        });
        wait(kBigWinSeconds);
    }
    if (answer.freeSpins > 0) {
        // Copied out because `answer` is only a reference and may be gone when the callback runs.
        const int won = answer.freeSpins;
        call([host, shared, won] {
            shared->freeSpinsWon(won);
            playAnimation(*host, "free", "Node_1", std::to_string(won),
                          [shared] { shared->freeSpinRefresh(); });
            AudioEngine::playEffect("spinfreein", 1.0f, false);
        });
        wait(kFreeSpinSeconds);
    }
    if (answer.capital > 0) {
        call([host] {
            playAnimation(*host, "bonus", "", "", nullptr);
            AudioEngine::playEffect("spinbonusin", 1.0f, false);
        });
        wait(kBonusSeconds);
    }
    // Added for every answer, whatever was won. With all four parts it comes after 2 + 1.6 + 1.1 +
    // 1.1 = 5.8 seconds.
    call([shared] { shared->finish(); });
    engine::Sequence* sequence = engine::Sequence::createWithActions(steps);
    // The tag lets the running sequence be found or stopped on the scene apart from its other
    // actions.
    sequence->setTag(kActionTag);
    scene.runAction(sequence);
}

void ResultPresenter::playAnimation(engine::Node& scene, const std::string& name,
                                    const std::string& labelPath, const std::string& text,
                                    std::function<void()> onEnd) {
    const std::string file = name + (LocalLanguage::isChinese() ? "-cn.csb" : "-en.csb");
    engine::SceneFileLoader& loader = *engine::SceneFileLoader::getInstance();
    engine::Node* root = loader.createNode(file);
    engine::Timeline* timeline = root != nullptr ? loader.createTimeline(file) : nullptr;
    // An animation that cannot be loaded still reports its end, at once, so that what hangs on
    // `onEnd`, such as the free-spin refresh, is not lost.
    if (root == nullptr || timeline == nullptr) {
        if (onEnd) {
            onEnd();
        }
        return;
    }
    root->setName(kAnimationName);
    root->setPosition(scene.getContentSize().width / 2, scene.getContentSize().height / 2);
    if (!labelPath.empty()) {
        // If the path leads to no node, the animation plays without its text.
        if (engine::Node* holder = engine::NodePath::find(root, labelPath)) {
            engine::Label* label = GameWidgets::outlined(text, true, SystemFontWeight::Medium,
                                                         kLabelSize, {0, 0, 0}, kLabelOutline);
            label->setPosition(holder->getContentSize().width / 2,
                               holder->getContentSize().height / 2);
            holder->addChild(label);
        }
    }
    scene.addChild(root, 10);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    timeline->setLastFrameCallFunc([root, onEnd] {
        if (onEnd) {
            onEnd();
        }
        // `onEnd` runs first, while the root is still in the scene; removal is then left to an
        // action instead of being done directly inside the timeline's callback.
        root->runAction(engine::RemoveSelf::create());
    });
}
