/*
 * Maps box numbers to cells, cells to points and boxes to pictures. build() takes positions worked
 * out beforehand by positions(), so a caller can keep the same points for whatever else it places
 * on the ring. makeBox() nests the nodes: the item sits in the frame and the badge on the item.
 */
#include "game/BonusRing.h"

#include "engine/scene/Sprite.h"
#include "game/Theme.h"
#include "lobby/NodeFactory.h"

namespace {

constexpr const char* kContents[BonusRing::kBoxes] = {
    "1-l", "1-s", "3-l", "5-l", "5-s", "", "1-l", "2-s", "2-l", "4-l", "7-s", "7-l",
    "1-l", "3-s", "3-l", "6-s", "6-l", "", "1-l", "4-s", "2-l", "4-l", "8-s", "8-l",
};
constexpr int kLuckyBoxOne = 5;
constexpr int kSixtyBadgeBox = 22;
constexpr float kBadgeY = 0.08f;

}  // namespace

// Any integer is wrapped into 0 to 23 first, so -1 means box 23. Each side of the walk covers six
// cells and leaves its end corner to the next side: box 2 is the top-right corner {6, 0}, and box
// 12 has walked 16 cells, giving {2, 6} in the bottom row.
std::array<int, 2> BonusRing::cellOf(int box) {
    constexpr int kLast = kCells - 1;
    const int k = ((box % kBoxes) + kBoxes) % kBoxes;
    // Box 0 is the fifth cell of the top row: start the walk at the top-left corner (box 20).
    const int walked = (k + 4) % kBoxes;
    if (walked < kLast) {
        return {walked, 0};
    }
    if (walked < 2 * kLast) {
        return {kLast, walked - kLast};
    }
    if (walked < 3 * kLast) {
        return {kLast - (walked - 2 * kLast), kLast};
    }
    return {0, kLast - (walked - 3 * kLast)};
}

BonusRing::Positions BonusRing::positions(const engine::Vec2& centre, float step) {
    Positions positions;
    // The middle cell is 3, so box 0 in column 4, row 0 lies one step right of the centre and
    // three above it. Rows count downwards while y grows upwards, hence the minus for y.
    const float half = (kCells - 1) / 2.0f;
    for (int box = 0; box < kBoxes; ++box) {
        const std::array<int, 2> cell = cellOf(box);
        positions[static_cast<std::size_t>(box)] = {
            centre.x + (static_cast<float>(cell[0]) - half) * step,
            centre.y - (static_cast<float>(cell[1]) - half) * step};
    }
    return positions;
}

// The table is indexed directly, so the box must be 0 to 23; nothing is wrapped here as it is in
// cellOf().
std::string BonusRing::contentOf(int box) {
    return kContents[box];
}

std::string BonusRing::frameName(int gid) {
    return Theme::getSpriteFrameNameForBonusItem(gid, "box");
}

void BonusRing::build(engine::Node& parent, const Positions& positions, int gid) {
    for (int box = 0; box < kBoxes; ++box) {
        engine::Node* node = makeBox(box, gid);
        node->setPosition(positions[static_cast<std::size_t>(box)]);
        parent.addChild(node);
    }
}

engine::Node* BonusRing::makeBox(int box, int gid) {
    engine::Sprite* frame = NodeFactory::sprite(frameName(gid));
    frame->setName("Box" + std::to_string(box));
    const std::string content = contentOf(box);
    // An empty content marks a lucky box: box 5 takes the first picture, and box 17, the other
    // empty entry, takes the second.
    engine::Sprite* item = NodeFactory::sprite(Theme::getSpriteFrameNameForBonusItem(
        gid, content.empty() ? (box == kLuckyBoxOne ? "lucky1" : "lucky2") : content));
    const engine::Size size = frame->getContentSize();
    item->setPosition(size.width / 2.0f, size.height / 2.0f);
    frame->addChild(item);
    // Contents ending in "-s" carry a badge, and box 22 ("8-s") has its own.
    if (content.find("-s") != std::string::npos) {
        engine::Sprite* badge = NodeFactory::sprite(
            Theme::getSpriteFrameNameForBonusItem(gid, box == kSixtyBadgeBox ? "box-60" : "box-3"));
        badge->setAnchorPoint({0.5f, 0.0f});
        const engine::Size itemSize = item->getContentSize();
        badge->setPosition(itemSize.width * 0.5f, itemSize.height * kBadgeY);
        item->addChild(badge);
    }
    return frame;
}
