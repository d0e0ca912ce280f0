/*
 * Loads a symbol's scene file and its timeline as a pair, and drives the animation through that
 * timeline. `setInfo` replaces the pair, `play` and `stop` act only when both parts are there, and
 * `unload` drops both together.
 */
#include "game/ThemeElement.h"

#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/timeline/SceneFileLoader.h"

void resetParticleSystem(engine::Node* node) {
    if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(node)) {
        emitter->resetSystem();
    }
    for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
        resetParticleSystem(child.get());
    }
}

ThemeElement* ThemeElement::create() {
    auto* element = new ThemeElement();
    element->init();
    element->autorelease();
    return element;
}

ThemeElement::~ThemeElement() = default;

std::string ThemeElement::fileNameFor(int theme, int element, int count) {
    std::string suffix;
    // With a count of 11 the limit is 8, so elements 9, 10 and 11 get a language suffix.
    if (element > count - 3) {
        suffix = LocalLanguage::isChinese() ? "-cn" : "-en";
    }
    return "theme-" + std::to_string(theme) + "-" + std::to_string(element) + suffix + ".csb";
}

void ThemeElement::setInfo(int theme, int element, int count) {
    if (theme == themeId && element == elementId) {
        return;
    }
    // Recorded before loading, so a pair whose file gave no node is not tried again until a
    // different one is set.
    themeId = theme;
    elementId = element;
    elementCount = count;
    unload();
    setContentSize({kWidth, kHeight});

    const std::string file = fileNameFor(theme, element, count);
    engine::SceneFileLoader& loader = *engine::SceneFileLoader::getInstance();
    animNode = loader.createNode(file);
    if (!animNode) {
        return;
    }
    engine::SceneFileLoader::removeAllListeners(animNode.get());
    animTimeline = loader.createTimeline(file);
    // Without a timeline the node is still added as a still picture, and `play` then takes its
    // nothing-loaded path.
    if (animTimeline) {
        animNode->runAction(animTimeline.get());
        animTimeline->gotoFrameAndPause(0);
    }
    addChild(animNode.get());
}

void ThemeElement::unload() {
    // The timeline is stopped while its node is still held; after the reset below neither could be
    // reached.
    if (animNode && animTimeline) {
        animNode->stopAction(animTimeline.get());
    }
    removeAllChildren();
    animNode = nullptr;
    animTimeline = nullptr;
}

float ThemeElement::play(const std::function<void()>& onLoop) {
    if (!animNode || !animTimeline) {
        if (onLoop) {
            onLoop();
        }
        return 0.0f;
    }
    resetParticleSystem(animNode.get());
    engine::Node* root = animNode.get();
    // Holds a bare pointer to the node and a copy of `onLoop`, so the callback relies on the
    // loaded node staying in place. The emitters restart before `onLoop` is told of the pass.
    animTimeline->setLastFrameCallFunc([root, onLoop] {
        resetParticleSystem(root);
        if (onLoop) {
            onLoop();
        }
    });
    animTimeline->gotoFrameAndPlay(1, true);
    // Frames times seconds per frame: 60 frames at 1/60 s make one second.
    return static_cast<float>(animTimeline->getDuration() *
                              engine::Director::getInstance()->getAnimationInterval());
}

void ThemeElement::stop() {
    if (animNode && animTimeline) {
        animTimeline->gotoFrameAndPause(0);
    }
}
