/*
 * Builds a notice box from a scene file, fills it with a picture, a name, a caption and a prize,
 * and plays its timeline once at the right edge of the scene. The connection keeper calls show
 * through the presenter that install registers. The box is owned by the scene's node tree, and the
 * timeline's last frame removes it, so callers need not clean up.
 */
#include "ui/NoticeSideBox.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "device/LocalLanguage.h"
#include "engine/base/Color4B.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"
#include "net/ConnectionKeeper.h"
#include "net/PlayerNotice.h"
#include "ui/SystemFont.h"

namespace {

// These positions are in the coordinates of the layout's "Image_1", the parent of the picture and
// all three labels, which share one x.
constexpr float kContentX = 185.0f;
constexpr float kPictureY = 182.0f;
constexpr float kNameY = 135.0f;
constexpr float kWonY = 90.0f;
constexpr float kPrizeY = 45.0f;
constexpr float kNameFontSize = 33.0f;
constexpr float kNameWidth = 330.0f;
constexpr float kWonFontSize = 30.0f;
constexpr float kPrizeFontSize = 36.0f;
constexpr engine::Color4B kWonColor{255, 215, 0, 255};

// A big win in Chinese gives "home-topwin-cn.png", any other notice in English "home-tour-en.png";
// every language but Chinese uses the English picture.
std::string pictureName(bool bigWin) {
    const char* language = LocalLanguage::isChinese() ? "cn" : "en";
    return std::string(bigWin ? "home-topwin-" : "home-tour-") + language + ".png";
}

// A frame of the sprite-frame cache, else an image file; null when it is neither.
engine::Sprite* pictureSprite(const std::string& name) {
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(name) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(name);
    }
    return engine::Sprite::create(name);
}

std::string fontName() {
    return SystemFont::getSystemFont(false, SystemFontWeight::Medium);
}

engine::Label* label(const std::string& text, float fontSize, float y) {
    engine::Label* created = engine::Label::createWithSystemFont(text, fontName(), fontSize);
    created->setPosition(kContentX, y);
    return created;
}

}  // namespace

void NoticeSideBox::install() {
    ConnectionKeeper::setNoticePresenter(
        [](engine::Scene& scene, const PlayerNotice& notice) { show(scene, notice); });
}

engine::Node* NoticeSideBox::show(engine::Scene& scene, const PlayerNotice& notice) {
    engine::SceneFileLoader* loader = engine::SceneFileLoader::getInstance();
    engine::Node* box = loader->createNode(kLayoutFile);
    engine::Timeline* timeline = loader->createTimeline(kLayoutFile);
    engine::Node* panel = box != nullptr ? box->getChildByName("Panel_1") : nullptr;
    engine::Node* image = panel != nullptr ? panel->getChildByName("Image_1") : nullptr;
    // Checked before anything joins the scene, so a broken layout leaves the scene untouched. The
    // null chain above makes one test of the image cover a missing box and a missing panel too.
    if (image == nullptr || timeline == nullptr) {
        return nullptr;
    }
    engine::SceneFileLoader::removeAllListeners(box);
    fillContent(*image, notice);
    const engine::Size& sceneSize = scene.getContentSize();
    // The right edge at half height: a scene of 1000 by 600 puts the box at 1000, 300.
    box->setPosition(sceneSize.width, sceneSize.height * 0.5f);
    scene.addChild(box);
    box->runAction(timeline);
    // The timeline stops with its node, so the callback never outlives the box.
    timeline->setLastFrameCallFunc([box] { box->removeFromParent(); });
    timeline->gotoFrameAndPlay(0, false);
    return box;
}

std::string NoticeSideBox::prizeText(double prize) {
    // Widened to match the "L" in the format strings; the value stays the same.
    const long double amount = prize;
    // Room for every digit of the largest double.
    std::array<char, 400> text{};
    // A value equal to its floor is whole: 1500 gives "1500", while 12.5 gives "12.50".
    const int length = std::floor(amount) == amount
                           ? std::snprintf(text.data(), text.size(), "%.0Lf", amount)
                           : std::snprintf(text.data(), text.size(), "%.2Lf", amount);
    // snprintf returns a negative number on error and the full length needed when the text was
    // cut, so either case yields an empty string instead of a partial amount.
    return length > 0 && static_cast<std::size_t>(length) < text.size()
               ? std::string(text.data(), static_cast<std::size_t>(length))
               : std::string();
}

void NoticeSideBox::fillContent(engine::Node& image, const PlayerNotice& notice) {
    // A missing picture only leaves its place empty; the texts are still added.
    if (engine::Sprite* picture = pictureSprite(pictureName(notice.bigWin))) {
        picture->setPosition(kContentX, kPictureY);
        image.addChild(picture);
    }
    engine::Label* name = label(notice.displayName, kNameFontSize, kNameY);
    // The fixed width with height 0 lets a long name wrap, and gives the centring below a width to
    // work in.
    name->setDimensions(kNameWidth, 0.0f);
    name->setHorizontalAlignment(engine::TextHAlignment::Center);
    image.addChild(name);
    engine::Label* won =
        label(LocalLanguage::getInstance()->localizedString("Won"), kWonFontSize, kWonY);
    won->setTextColor(kWonColor);
    image.addChild(won);
    image.addChild(label(prizeText(notice.prize), kPrizeFontSize, kPrizeY));
}
