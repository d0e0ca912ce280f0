/*
 * Builds the fixed pieces of the panel's content as child nodes, placed by set distances from a
 * given top or from the parent's size. addPoolAndPlayers returns the y where its part ends,
 * addRanks divides a height among three rows and lets fillRank fill those that have an entry, and
 * prizeList returns a new list that has no parent yet. The pool, score and name texts pass through
 * fitWidth because their length depends on the data. No state is kept between calls, so changed
 * data needs newly built nodes.
 */
#include "game/TournamentPanelViews.h"

#include <algorithm>
#include <cmath>

#include "device/LocalLanguage.h"
#include "engine/base/Color4B.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/GameWidgets.h"
#include "lobby/NodeFactory.h"
#include "net/Server.h"
#include "tournament/TournamentAwardText.h"

namespace {

const engine::Color3B kGold{255, 215, 0};
const engine::Color4B kRankRowColor{20, 20, 20, 230};
const engine::Color4B kPrizeListColor{10, 10, 10, 255};
const engine::Color4B kPrizeRowColor{40, 40, 40, 255};
constexpr float kSideMargin = 5.0f;
constexpr float kRowGap = 4.0f;
// Every row's share of the space between the rows and around them.
constexpr float kRankGaps = 16.0f;
constexpr float kPortraitInset = 4.0f;
// Only reserves room for the portrait when the text column is placed; the sprite itself is not
// scaled to this size here.
constexpr float kPortraitSize = 70.0f;
constexpr float kPrizeHeadingHeight = 40.0f;
// Shared by the nine gaps between ten rows, which makes each gap 2 points.
constexpr float kPrizeGaps = 18.0f;
constexpr float kPrizeRowWidth = 320.0f;
// Both column centres are measured from the list's left edge, so the rows have to subtract their
// own offset.
constexpr float kPlaceColumn = 85.0f;
constexpr float kPrizeColumn = 245.0f;

engine::Label* text(const std::string& content, float size) {
    return GameWidgets::label(content, false, SystemFontWeight::Regular, size);
}

// A label whose left edge is at (x, y), its middle on y.
engine::Label* addLeft(engine::Node& parent, const std::string& content, float size, float x,
                       float y) {
    engine::Label* label = text(content, size);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(x, y);
    parent.addChild(label);
    return label;
}

// Leaves the label's anchor as created, unlike addLeft, so that (x, y) is the label's middle.
engine::Label* addCentred(engine::Node& parent, const std::string& content, float size, float x,
                          float y) {
    engine::Label* label = text(content, size);
    label->setPosition(x, y);
    parent.addChild(label);
    return label;
}

}  // namespace

// The title and the note hang from the top edge and the girl stands on the bottom one, so a taller
// content only widens the space between the note and the girl.
void TournamentPanelViews::addComing(engine::Node& content) {
    const engine::Size size = content.getContentSize();
    engine::Sprite* title = GameWidgets::sprite(
        LocalLanguage::isChinese() ? "game-sidebar-tour-cn.png" : "game-sidebar-tour-en.png");
    title->setName(kComingName);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(size.width / 2, size.height - 20.0f);
    content.addChild(title);
    engine::Label* note = text(GameWidgets::text("TournamentComing"), 18.0f);
    // Two margins stay free on either side: a content 170 wide gives the note 150.
    note->setDimensions(size.width - 4 * kSideMargin, 0.0f);
    note->setHorizontalAlignment(engine::TextHAlignment::Center);
    note->setAnchorPoint({0.5f, 1.0f});
    note->setPosition(size.width / 2, size.height - 130.0f);
    content.addChild(note);
    engine::Sprite* girl = GameWidgets::sprite("game-sidebar-girl.png");
    girl->setAnchorPoint({0.5f, 0.0f});
    girl->setPosition(size.width / 2, 16.0f);
    content.addChild(girl);
}

// Centres the coin and the pool amount as one group, which requires the amount's final width
// before either can be placed. The returned y lies 92 below `top`, which is 18 below the middle of
// the players row.
float TournamentPanelViews::addPoolAndPlayers(engine::Node& content,
                                              const TournamentPanelInfo& info, float top) {
    const float width = content.getContentSize().width;
    addCentred(content, GameWidgets::text("PrizePool"), 15.0f, width / 2, top - 12.0f);
    const float poolY = top - 40.0f;
    engine::Sprite* coin = GameWidgets::sprite("game-sidebar-coin.png");
    engine::Label* pool = text(TournamentPanelInfo::amountText(info.prize), 28.0f);
    pool->setName(kPoolName);
    pool->setColor(kGold);
    const float coinWidth = coin->getContentSize().width;
    // The amount gets what the side margins, the coin and the gap leave over: with a content of
    // 170 and a coin of 30 that is 170 - 10 - 30 - 4 = 126.
    fitWidth(*pool, width - 2 * kSideMargin - coinWidth - kRowGap);
    // The bounding box includes the scale fitWidth may have set; the content size would still give
    // the unscaled width and push the group off centre.
    const float rowWidth = coinWidth + kRowGap + pool->getBoundingBox().size.width;
    const float left = (width - rowWidth) / 2;
    coin->setPosition(left + coinWidth / 2, poolY);
    content.addChild(coin);
    pool->setAnchorPoint({0.0f, 0.5f});
    pool->setPosition(left + coinWidth + kRowGap, poolY);
    content.addChild(pool);
    const float playersY = top - 74.0f;
    addLeft(content, GameWidgets::text("Players"), 20.0f, 2 * kSideMargin, playersY);
    engine::Label* players = text(std::to_string(info.players), 20.0f);
    players->setName(kPlayersName);
    // Anchored at its right edge, so a longer number grows toward the word on the left and not out
    // of the panel.
    players->setAnchorPoint({1.0f, 0.5f});
    players->setPosition(width - 2 * kSideMargin, playersY);
    content.addChild(players);
    return top - 92.0f;
}

void TournamentPanelViews::addRanks(engine::Node& content, const std::vector<TournamentRank>& ranks,
                                    float top, float bottom) {
    const float width = content.getContentSize().width - 2 * kSideMargin;
    // The gaps are taken off first and the rest is rounded down to whole points. With 316 between
    // `top` and `bottom` each row is 300 / 3 = 100 high, and the last one ends 4 above `bottom`.
    const float height = std::floor((top - bottom - kRankGaps) / kRankRows);
    for (int index = 0; index < kRankRows; ++index) {
        engine::LayerColor* row = GameWidgets::colorLayer(kRankRowColor, width, height);
        row->setName(NodeFactory::numbered(kRankRowName, index));
        // Rows are placed by their lower left corner, hence the extra height subtracted at the
        // end. With 100 high rows the corners lie 104, 208 and 312 below `top`.
        row->setPosition(kSideMargin, top - kRowGap - index * (height + kRowGap) - height);
        content.addChild(row);
        // A row without an entry stays as an empty coloured strip, so the layout is the same with
        // fewer than three players.
        if (static_cast<std::size_t>(index) < ranks.size()) {
            fillRank(*row, ranks[static_cast<std::size_t>(index)]);
        }
    }
}

void TournamentPanelViews::fillRank(engine::Node& row, const TournamentRank& rank) {
    const engine::Size size = row.getContentSize();
    engine::Sprite* portrait = Server::getPlayerImageSprite(rank.image, true);
    portrait->setAnchorPoint({0.0f, 1.0f});
    portrait->setPosition(kPortraitInset, size.height - kPortraitInset);
    row.addChild(portrait);
    // Text starts right of the portrait's room, at 4 + 70 + 6 = 80. In a row 160 wide this leaves
    // 160 - 80 - 4 = 76 for the score.
    const float column = kPortraitInset + kPortraitSize + 6.0f;
    const float columnWidth = size.width - column - kPortraitInset;
    addLeft(row, GameWidgets::text("Rank"), 12.0f, column, size.height - 12.0f);
    // Shows the ranking from the answer, not the row's index, so the two may differ.
    addLeft(row, std::to_string(rank.ranking), 20.0f, column, size.height - 30.0f)
        ->setName(kPlaceName);
    addLeft(row, GameWidgets::text("Score"), 12.0f, column, size.height - 50.0f);
    engine::Label* score = addLeft(row, TournamentPanelInfo::amountText(rank.score), 18.0f, column,
                                   size.height - 67.0f);
    score->setName(kScoreName);
    score->setColor(kGold);
    fitWidth(*score, columnWidth);
    // The name runs along the bottom of the row, measured from the lower edge, and may use the
    // full width except 8 points at each side.
    engine::Label* name = addLeft(row, rank.name, 20.0f, 2 * kPortraitInset, 17.0f);
    name->setName(kNameName);
    fitWidth(*name, size.width - 4 * kPortraitInset);
}

// The caller has to add the returned list to a node and position it. Entries past the tenth are
// dropped, and fewer entries leave the lower part of the list as plain background.
engine::Node* TournamentPanelViews::prizeList(const std::vector<TournamentPanelInfo::Prize>& prizes,
                                              float height) {
    engine::LayerColor* list = GameWidgets::colorLayer(kPrizeListColor, kPrizeListWidth, height);
    const float headingY = height - kPrizeHeadingHeight / 2;
    addCentred(*list, GameWidgets::text("Place"), 20.0f, kPlaceColumn, headingY);
    addCentred(*list, GameWidgets::text("Prize"), 20.0f, kPrizeColumn, headingY);
    // Always sized for ten rows, so the row height does not depend on how many prizes there are. A
    // height of 458 gives (458 - 40 - 18) / 10 = 40, and the tenth row then ends exactly at the
    // list's lower edge.
    const float rowHeight = std::floor((height - kPrizeHeadingHeight - kPrizeGaps) / kPrizeRows);
    const float rowGap = kPrizeGaps / (kPrizeRows - 1);
    const std::size_t shown = std::min(prizes.size(), static_cast<std::size_t>(kPrizeRows));
    for (std::size_t index = 0; index < shown; ++index) {
        engine::LayerColor* row =
            GameWidgets::colorLayer(kPrizeRowColor, kPrizeRowWidth, rowHeight);
        row->setName(NodeFactory::numbered(kPrizeRowName, static_cast<int>(index)));
        row->setPosition((kPrizeListWidth - kPrizeRowWidth) / 2,
                         height - kPrizeHeadingHeight -
                             static_cast<float>(index) * (rowHeight + rowGap) - rowHeight);
        // Turns list coordinates into row coordinates: rows start at (330 - 320) / 2 = 5, so the
        // columns at 85 and 245 become 80 and 240 and stay under their headings.
        const float x = (kPrizeListWidth - kPrizeRowWidth) / 2;
        addCentred(*row, prizes[index].ranking, 24.0f, kPlaceColumn - x, rowHeight / 2)
            ->setName(kPlaceName);
        engine::Label* prize =
            addCentred(*row, TournamentAwardText::twoDecimals(prizes[index].prize), 24.0f,
                       kPrizeColumn - x, rowHeight / 2);
        prize->setName(kPrizeName);
        prize->setColor(kGold);
        list->addChild(row);
    }
    return list;
}

// Scales both directions alike, so a shrunk text also gets lower: a label 200 wide in 126 gets the
// scale 0.63. It measures the unscaled width and never enlarges; the check for a positive width
// keeps the division valid.
void TournamentPanelViews::fitWidth(engine::Label& label, float width) {
    const float own = label.getContentSize().width;
    if (own > width && own > 0.0f) {
        label.setScale(width / own);
    }
}
