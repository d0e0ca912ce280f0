/*
 * Lobby screens get their nodes, fonts and names here through static calls that keep no state
 * between them. The picture builders share one frame lookup that logs a miss, and each then picks
 * its own fallback, so callers can position and size the result without testing it. Digits follow
 * the same pattern with a texture, while particles hand the null back to the caller. The remaining
 * helpers supply system-font labels, buttons, localized text and numbered resource names.
 */
#include "lobby/NodeFactory.h"

#include <cmath>
#include <cstdio>

#include "device/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "ui/CommonUtils.h"

namespace {

// Logs the miss and still returns null, so the three picture builders must test the result before
// they use it.
engine::SpriteFrame* frameNamed(const std::string& name) {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) {
        engine::Log::missing(engine::MissingResource::SpriteFrame, name);
    }
    return frame;
}

}  // namespace

engine::Sprite* NodeFactory::sprite(const std::string& frameName) {
    engine::SpriteFrame* frame = frameNamed(frameName);
    return frame != nullptr ? engine::Sprite::createWithSpriteFrame(frame)
                            : engine::Sprite::create();
}

engine::Node* NodeFactory::nineSlice(const std::string& frameName, const engine::Rect& capInsets,
                                     const engine::Size& size) {
    engine::SpriteFrame* frame = frameNamed(frameName);
    engine::Node* node = frame != nullptr
                             ? engine::NineSliceSprite::createWithSpriteFrame(frame, capInsets)
                             : engine::Node::create();
    // Set for both branches, so callers can place the centre of the node whether or not the frame
    // was found.
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize(size);
    return node;
}

engine::Sprite* NodeFactory::renderedNineSlice(const std::string& frameName,
                                               const engine::Rect& capInsets,
                                               const engine::Size& size) {
    engine::SpriteFrame* frame = frameNamed(frameName);
    // Texture sizes are whole numbers, so the size is rounded to the nearest: 48.6 becomes 49,
    // where a bare cast would cut it to 48.
    engine::RenderTexture* texture = engine::RenderTexture::create(
        static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
    if (frame == nullptr || texture == nullptr) {
        engine::Sprite* blank = engine::Sprite::create();
        blank->setContentSize(size);
        return blank;
    }
    engine::NineSliceSprite* picture =
        engine::NineSliceSprite::createWithSpriteFrame(frame, capInsets);
    // The picture is stretched to the full size and pinned by its lower left corner to the origin
    // so that it covers the texture. With a centre anchor at the origin, three quarters of it
    // would fall outside.
    picture->setPreferredSize(size);
    picture->setAnchorPoint({0.0f, 0.0f});
    picture->setPosition(0.0f, 0.0f);
    // Drawing reaches the texture only between begin and end, and the sprite is made from it
    // afterwards.
    texture->begin();
    texture->drawNode(*picture);
    texture->end();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture->getTexture());
    // Framebuffer rows run bottom-up.
    sprite->setFlippedY(true);
    texture->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

engine::CharMapLabel* NodeFactory::digits(const std::string& text, const std::string& file,
                                          int glyphWidth, int glyphHeight) {
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // The cell size is scaled first and truncated afterwards: 25 at a scale of 1.5 is 37.5 and
    // becomes 37.
    const int width = static_cast<int>(static_cast<float>(glyphWidth) * scale);
    const int height = static_cast<int>(static_cast<float>(glyphHeight) * scale);
    if (engine::CharMapLabel* label =
            engine::CharMapLabel::create(text, file, width, height, '0')) {
        label->setAnchorPoint({0.5f, 0.5f});
        return label;
    }
    // The empty texture is ten cells wide, one for each digit from '0' to '9', so a cell width of
    // 30 gives a texture 300 wide.
    engine::Log::missing(engine::MissingResource::Texture, file);
    // Blank glyphs keep the text and the size, so the screen reads and places it as usual.
    engine::CharMapLabel* blank = engine::CharMapLabel::createWithTexture(
        text, engine::Texture2D::createEmpty(width * 10, height), width, height, '0');
    blank->setAnchorPoint({0.5f, 0.5f});
    return blank;
}

engine::ParticleSystem* NodeFactory::particles(const std::string& file) {
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    if (system == nullptr) {
        engine::Log::missing(engine::MissingResource::ParticleFile, file);
    }
    return system;
}

engine::Label* NodeFactory::label(const std::string& text, float fontSize,
                                  SystemFontWeight weight) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, CommonUtils::getSystemFont(false, weight), fontSize);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

engine::PushButton* NodeFactory::button(const engine::Size& size) {
    engine::PushButton* button = engine::PushButton::create();
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    return button;
}

// Every language other than Chinese gets "en". The result goes into picture file names, so both
// variants of such a picture need to exist.
const char* NodeFactory::languageSuffix() {
    return LocalLanguage::isChinese() ? "cn" : "en";
}

std::string NodeFactory::text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// The format must take exactly one int: "window-rewards-%d.png" with 3 gives
// "window-rewards-3.png". The buffer holds 95 characters and the terminator, and snprintf cuts a
// longer name.
std::string NodeFactory::numbered(const char* format, int number) {
    char name[96];
    std::snprintf(name, sizeof name, format, number);
    return name;
}
