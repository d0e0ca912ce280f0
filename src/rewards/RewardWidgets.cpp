#include "rewards/RewardWidgets.h"

#include <algorithm>

#include "device/LocalLanguage.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "ui/CommonUtils.h"

namespace {

constexpr const char* kDisabledButtonFrame = "common-btn-grays.png";
constexpr const char* kPressMaskFrame = "common-btn-s-click.png";
constexpr engine::Rect kPressMaskInsets{35.0f, 33.0f, 2.0f, 1.0f};
constexpr float kPressMaskHeight = 67.0f;
constexpr float kButtonCaptionSize = 24.0f;
constexpr float kButtonOutlineWidth = 2.0f;

}  // namespace

engine::Sprite* RewardWidgets::sprite(const std::string& frame) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    // An empty sprite takes the place of a missing frame, so callers can set positions and add
    // children without a null check; its content size is then not that of a picture.
    return picture != nullptr ? picture : engine::Sprite::create();
}

engine::NineSliceSprite* RewardWidgets::nineSlice(const std::string& frame,
                                                  const engine::Rect& insets,
                                                  const engine::Size& size) {
    engine::NineSliceSprite* slice =
        engine::NineSliceSprite::createWithSpriteFrameName(frame, insets);
    if (slice != nullptr) {
        slice->setPreferredSize(size);
    }
    return slice;
}

engine::Node* RewardWidgets::panel(const std::string& frame, const engine::Rect& insets,
                                   const engine::Size& size) {
    if (engine::NineSliceSprite* slice = nineSlice(frame, insets, size)) {
        return slice;
    }
    // The substitute has the requested size and a centred anchor, so whatever is laid out against
    // the panel keeps its place.
    engine::Node* empty = engine::Node::create();
    empty->setContentSize(size);
    empty->setAnchorPoint({0.5f, 0.5f});
    return empty;
}

engine::Label* RewardWidgets::label(const std::string& text, SystemFontWeight weight, float size,
                                    const engine::Color4B& outline, float outlineWidth) {
    engine::Label* label =
        engine::Label::createWithSystemFont(text, CommonUtils::getSystemFont(false, weight), size);
    // A width of zero or less leaves the text without an outline, whatever colour is passed.
    if (outlineWidth > 0.0f) {
        label->enableOutline(outline, outlineWidth);
    }
    return label;
}

engine::Node* RewardWidgets::digits(const std::string& text, const std::string& picture, int width,
                                    int height, char first) {
    if (engine::CharMapLabel* label =
            engine::CharMapLabel::create(text, picture, width, height, first)) {
        return label;
    }
    // Without the digit picture the text is drawn in the system font, with the digit height as its
    // font size.
    return label(text, SystemFontWeight::Medium, static_cast<float>(height));
}

engine::PushButton* RewardWidgets::button(const std::string& frame, const engine::Size& size,
                                          const std::string& caption,
                                          const engine::Color4B& outline) {
    engine::PushButton* button = engine::PushButton::create(
        label(caption, SystemFontWeight::Regular, kButtonCaptionSize, outline, kButtonOutlineWidth),
        nineSlice(frame, kButtonInsets, size));
    // The grey background is optional: if its frame is missing, no separate background is set for
    // the disabled state.
    if (engine::NineSliceSprite* grey = nineSlice(kDisabledButtonFrame, kButtonInsets, size)) {
        button->setBackgroundSpriteForState(grey, engine::Control::State::Disabled);
    }
    button->setPreferredSize(size);
    return button;
}

engine::Node* RewardWidgets::row(std::initializer_list<engine::Node*> pieces) {
    engine::Node* row = engine::Node::create();
    float width = 0.0f;
    float height = 0.0f;
    // The first pass measures and the second places, because the vertical centre depends on the
    // tallest piece. Pieces of 40 by 20 and 10 by 30 make a row of 50 by 30, with left edges at 0
    // and 40 and both centred at height 15. Null pieces are skipped in both passes.
    for (engine::Node* piece : pieces) {
        if (piece != nullptr) {
            width += piece->getContentSize().width;
            height = std::max(height, piece->getContentSize().height);
        }
    }
    row->setContentSize({width, height});
    float x = 0.0f;
    for (engine::Node* piece : pieces) {
        if (piece != nullptr) {
            piece->setAnchorPoint({0.0f, 0.5f});
            piece->setPosition(x, height / 2.0f);
            x += piece->getContentSize().width;
            row->addChild(piece);
        }
    }
    return row;
}

std::string RewardWidgets::text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

void RewardWidgets::addPressMask(engine::PushButton& button) {
    const engine::Size& size = button.getContentSize();
    // The mask has a fixed height and is narrowed by as much as the button is taller than it,
    // which leaves equal margins all round. A 200 by 87 button gets a mask of 180 by 67, with 10
    // free on each side.
    engine::NineSliceSprite* mask =
        nineSlice(kPressMaskFrame, kPressMaskInsets,
                  {size.width - (size.height - kPressMaskHeight), kPressMaskHeight});
    if (mask == nullptr) {
        return;
    }
    // The name is how removePressMask() finds the mask again, so no pointer to it needs to be
    // kept.
    mask->setName(kPressMaskName);
    mask->setPosition(size.width / 2.0f, size.height / 2.0f);
    button.addChild(mask);
}

void RewardWidgets::removePressMask(engine::PushButton& button) {
    button.removeChildByName(kPressMaskName);
}
