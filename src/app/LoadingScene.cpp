/*
 * Shows a title picture while the next scene is built, then hands over to that scene. Control runs
 * from replaceWith through the director to the end of the enter transition, which schedules
 * doLoading; that runs loadFunction and reads its result from nextScene.
 */
#include "app/LoadingScene.h"

#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kBackground{44, 35, 44, 255};

}  // namespace

// The constructor does no work that can fail; init does, and a scene that fails it is deleted
// here. The caller gets an autoreleased scene and must show or retain it to keep it.
LoadingScene* LoadingScene::create() {
    auto* scene = new LoadingScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

LoadingScene* LoadingScene::createLoading(std::function<engine::Scene*()> factory) {
    LoadingScene* scene = create();
    if (scene) {
        // The function is stored in the very scene it points to, so the plain pointer adds no
        // owning reference to it.
        scene->loadFunction = [scene, factory = std::move(factory)] {
            scene->nextScene = factory();
        };
    }
    return scene;
}

void LoadingScene::replaceWith(std::function<engine::Scene*()> factory) {
    LoadingScene* scene = createLoading(std::move(factory));
    engine::Director& director = *engine::Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

bool LoadingScene::init() {
    if (!Scene::init()) {
        return false;
    }
    addChild(engine::LayerColor::create(kBackground));
    // A missing title frame is no failure: the scene then shows the background alone.
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(kTitleFrame)) {
        title->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        addChild(title);
    }
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    scheduleOnce([this](float dt) { doLoading(dt); }, kLoadDelaySeconds, kLoadKey);
}

void LoadingScene::doLoading(float /*dt*/) {
    if (loaded_) {
        return;
    }
    // Set before the work starts, so a second call returns at once, and a load that failed is not
    // tried again by this scene.
    loaded_ = true;
    if (!loadFunction) {
        engine::Log::error("scene", "a loading scene was shown without a loading function");
        return;
    }
    // The scene that left is gone by now: the pictures only it showed go before the next scene
    // loads its own.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    loadFunction();
    // loadFunction returns nothing, so a null nextScene is the one sign that building failed.
    if (!nextScene) {
        engine::Log::error("scene",
                           "the next scene could not be built; staying on the loading scene");
        CommonUtils::showMsg(LocalLanguage::getInstance()->localizedString(kFailureKey),
                             kFailureSeconds, nullptr);
        return;
    }
    engine::Director::getInstance()->replaceScene(nextScene);
}
