/*
 * Builds one page of reel symbols, a centred row for each theme, and starts each symbol's
 * animation as it is placed. create() runs init(), which adds the background and then calls
 * addThemeRow() for each theme. A row loads its sprite sheet and asks elementCountOf() how many
 * symbols to lay out. The symbols are also kept in elements_ for callers to inspect.
 */
#include "app/ThemeGalleryScene.h"

#include "device/LocalLanguage.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "game/Theme.h"
#include "game/ThemeElement.h"

namespace {

constexpr engine::Color4B kBackground{44, 35, 44, 255};
constexpr float kElementScale = 0.52f;
constexpr float kColumnWidth = ThemeElement::kWidth * kElementScale;
constexpr float kRowHeight = 124.0f;
constexpr float kTopMargin = 16.0f;

}  // namespace

ThemeGalleryScene* ThemeGalleryScene::create() {
    auto* scene = new ThemeGalleryScene();
    if (!scene->init()) {
        // Not yet autoreleased, so a scene whose init() failed is deleted here directly.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

int ThemeGalleryScene::elementCountOf(int theme) {
    const std::string suffix = LocalLanguage::isChinese() ? "-cn" : "-en";
    // Counting down makes the first hit the highest number: if 16 to 13 have no file and 12 has
    // one, the result is 12, and lower numbers are not checked.
    for (int count = kMaxElements; count > 0; --count) {
        const std::string file =
            "theme-" + std::to_string(theme) + "-" + std::to_string(count) + suffix + ".csb";
        if (engine::FileUtils::getInstance()->isFileExist(file)) {
            return count;
        }
    }
    return 0;
}

bool ThemeGalleryScene::init() {
    if (!Scene::init()) {
        return false;
    }
    addChild(engine::LayerColor::create(kBackground));
    for (int row = 0; row < Theme::kThemeCount; ++row) {
        addThemeRow(Theme::kFirstTheme + row, row);
    }
    return true;
}

void ThemeGalleryScene::addThemeRow(int theme, int row) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "texturetheme" + std::to_string(theme) + ".plist");
    const int count = elementCountOf(theme);
    const float left = (getContentSize().width - kColumnWidth * static_cast<float>(count)) * 0.5f;
    // Rows go downwards from the top margin: row 0 has its bottom at height - 140, row 1 at height
    // - 264.
    const float bottom =
        getContentSize().height - kTopMargin - kRowHeight * static_cast<float>(row + 1);
    for (int element = 1; element <= count; ++element) {
        ThemeElement* symbol = ThemeElement::create();
        symbol->setInfo(theme, element, count);
        symbol->setScale(kElementScale);
        // A symbol's pictures are centred on the element's origin.
        symbol->setPosition(left + kColumnWidth * (static_cast<float>(element) - 0.5f),
                            bottom + kRowHeight * 0.5f);
        symbol->play(nullptr);
        addChild(symbol);
        elements_.push_back(symbol);
    }
}
