/*
 * Builds the sprites, bars, labels and buttons of the machine's views from the sprite frame cache
 * and the system font. Pictures are found by name through frameNamed, so a sheet has to be in the
 * cache before a view asks for its frames. The helpers build on each other: button takes its
 * background from nineSlice, and outlined is label plus setOutline. Nothing is stored here; each
 * new node goes straight to the caller.
 */
#include "game/GameWidgets.h"

#include "device/LocalLanguage.h"
#include "engine/base/Color4B.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "ui/SystemFont.h"

namespace {

// A plain white frame of texturegame.plist.
constexpr const char* kWhiteFrame = "game-white.png";

engine::SpriteFrame* frameNamed(const std::string& name) {
    // The cache logs a missing frame once per lookup.
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

}  // namespace

engine::Sprite* GameWidgets::sprite(const std::string& frame) {
    if (engine::SpriteFrame* found = frameNamed(frame)) {
        return engine::Sprite::createWithSpriteFrame(found);
    }
    // An empty sprite instead of null lets callers place and add the result without a check.
    return engine::Sprite::create();
}

engine::LayerColor* GameWidgets::colorLayer(const engine::Color4B& color, float width,
                                            float height) {
    engine::LayerColor* layer = engine::LayerColor::create(color, width, height);
    layer->setFillFrame(frameNamed(kWhiteFrame));
    return layer;
}

engine::NineSliceSprite* GameWidgets::nineSlice(const std::string& frame,
                                                const engine::Rect& insets,
                                                const engine::Size& size) {
    engine::NineSliceSprite* slice =
        engine::NineSliceSprite::createWithSpriteFrame(frameNamed(frame), insets);
    // The null of a missing frame passes through to the caller, so only a real slice is sized.
    if (slice != nullptr) {
        slice->setPreferredSize(size);
    }
    return slice;
}

engine::Label* GameWidgets::label(const std::string& text, bool bold, SystemFontWeight weight,
                                  float size) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, SystemFont::getSystemFont(bold, weight), size, {}, engine::TextHAlignment::Center,
        engine::TextVAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

engine::Label* GameWidgets::outlined(const std::string& text, bool bold, SystemFontWeight weight,
                                     float size, const engine::Color3B& outline, float width) {
    engine::Label* made = label(text, bold, weight, size);
    setOutline(*made, outline, width);
    return made;
}

void GameWidgets::setOutline(engine::Label& label, const engine::Color3B& outline, float width) {
    // The outline colour has no alpha of its own, so it is made fully opaque here.
    label.enableOutline(engine::Color4B{outline.r, outline.g, outline.b, 255}, width);
}

std::string GameWidgets::text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

engine::PushButton* GameWidgets::button(const std::string& frame, const engine::Rect& insets,
                                        const engine::Size& size, engine::Label* title) {
    // The size goes to the background here and to the button below; change both together. With a
    // missing frame the background passed on is null.
    engine::PushButton* button = engine::PushButton::create(title, nineSlice(frame, insets, size));
    button->setPreferredSize(size);
    button->setZoomOnTouchDown(false);
    return button;
}
