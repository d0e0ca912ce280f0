/*
 * Builds a scene from a plain colour layer and one centred caption; create() pairs construction
 * with init() and returns an autoreleased scene, or null when init() fails.
 */
#include "app/PlaceholderScene.h"

#include "engine/scene/LayerColor.h"
#include "engine/text/Label.h"
#include "ui/SystemFont.h"

namespace {

constexpr engine::Color4B kBackground{44, 35, 44, 255};
constexpr float kCaptionSize = 44.0f;

}  // namespace

PlaceholderScene* PlaceholderScene::create(const std::string& caption) {
    auto* scene = new PlaceholderScene();
    if (!scene->init(caption)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool PlaceholderScene::init(const std::string& caption) {
    if (!Scene::init()) {
        return false;
    }
    caption_ = caption;
    addChild(engine::LayerColor::create(kBackground));
    engine::Label* label = engine::Label::createWithSystemFont(
        caption, SystemFont::getSystemFont(false, SystemFontWeight::Medium), kCaptionSize);
    if (!label) {
        return false;
    }
    // The fixed name lets the label be looked up among the scene's children.
    label->setName(kCaptionName);
    // With the anchor in the middle, half the content size centres the text whatever its length.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(label);
    return true;
}
