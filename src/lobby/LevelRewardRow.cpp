/*
 * Fills a popup window with one reward row and rewrites its amounts later. addTo creates the four
 * nodes, hands them to the window as children and returns a struct of plain pointers to them, so
 * the row is usable only while the window keeps these children.
 */
#include "lobby/LevelRewardRow.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "lobby/NodeFactory.h"

namespace {

constexpr float kHalfSpan = 275.0f;
constexpr float kSpacing = 15.0f;

}  // namespace

LevelRewardRow LevelRewardRow::addTo(engine::Node& window, float y) {
    LevelRewardRow row;
    const float middle = window.getContentSize().width / 2.0f;
    row.coinIcon = NodeFactory::sprite("common-coin-s.png");
    row.coinIcon->setAnchorPoint({0.0f, 0.5f});
    row.coinIcon->setPosition(middle - kHalfSpan, y);
    window.addChild(row.coinIcon);
    row.coins = NodeFactory::digits("0", "window-coin-digit.png", 41, 53);
    row.coins->setAnchorPoint({0.0f, 0.5f});
    row.coins->setPosition(
        row.coinIcon->getPositionX() + row.coinIcon->getContentSize().width + kSpacing, y);
    window.addChild(row.coins);
    row.statusPoints = NodeFactory::digits("0", "window-coin-digit.png", 41, 53);
    row.statusPoints->setAnchorPoint({1.0f, 0.5f});
    row.statusPoints->setPosition(middle + kHalfSpan, y);
    window.addChild(row.statusPoints);
    row.statusPicture = NodeFactory::sprite("window-level-rewards.png");
    row.statusPicture->setAnchorPoint({1.0f, 0.5f});
    // Left without a position here: it depends on the width of the digits, so the show call below
    // sets it.
    window.addChild(row.statusPicture);
    row.show(0, 0);
    return row;
}

void LevelRewardRow::show(std::uint64_t rewardCoins, std::uint32_t rewardStatusPoints) {
    coins->setString(std::to_string(rewardCoins));
    statusPoints->setString(std::to_string(rewardStatusPoints));
    // The digits are anchored at their right edge and grow leftwards. With that edge at 675 and
    // digits 82 wide, the picture's right edge lands at 578.
    statusPicture->setPosition(
        statusPoints->getPositionX() - statusPoints->getContentSize().width - kSpacing,
        statusPoints->getPositionY());
}
