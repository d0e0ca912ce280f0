/*
 * Adds a picture and its digits to the window as siblings and returns plain pointers to both,
 * which showLevel later uses to change the text and scale together.
 */
#include "lobby/LevelBadge.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "lobby/LevelProgress.h"
#include "lobby/NodeFactory.h"

namespace {

constexpr float kTopOffset = 128.0f;

}  // namespace

LevelBadge LevelBadge::addTo(engine::Node& window) {
    LevelBadge badge;
    const engine::Size& size = window.getContentSize();
    badge.picture = NodeFactory::sprite("window-level-pic.png");
    const engine::Size& picture = badge.picture->getContentSize();
    // With a centred anchor, subtracting half the height leaves the picture's top edge 128 below
    // the window's top.
    badge.picture->setPosition(size.width / 2.0f, size.height - kTopOffset - picture.height / 2.0f);
    window.addChild(badge.picture);
    badge.digits = NodeFactory::digits("1", "window-level-digit.png", 47, 62);
    badge.digits->setPosition(badge.picture->getPosition());
    window.addChild(badge.digits, 1);
    return badge;
}

void LevelBadge::showLevel(unsigned level) {
    digits->setString(std::to_string(level));
    digits->setScale(LevelProgress::digitScale(level));
}
