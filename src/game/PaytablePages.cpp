/*
 * Lays out the three help pages inside a content node the caller has emptied, with y growing
 * upwards. build chooses the page by number; the scoring and special pages split the theme's
 * elements between them, the rule page draws its paylines. Elements are numbered from 1, and the
 * highest three are the special symbols: with elemnum 13, elements 1 to 10 go to scoring and 11 to
 * 13 to special. The theme's sheet must be loaded first, as the panels and digits take their
 * frames from it.
 */
#include "game/PaytablePages.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/text/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "game/ThemeElement.h"
#include "game/WinLines.h"
#include "lobby/NodeFactory.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kPanelColour{30, 30, 30, 255};
constexpr engine::Color3B kGrey{60, 60, 60};
constexpr float kDesignWidth = 1366.0f;
constexpr int kColumns = 5;
constexpr int kRows = 2;
constexpr int kSpecialSymbols = 3;
constexpr float kTilePitch = 218.0f;
constexpr float kCellStep = 32.0f;
constexpr float kCellSize = 30.0f;
// One row for each element from 1 up, with the pays for five, four, three and two symbols. Null
// means that two do not pay; it has to stay at the end, because payValues drops nulls and the
// count labels go by position.
constexpr const char* kPayRows[][4] = {
    {"50", "10", "3", nullptr},  {"75", "15", "4", nullptr},  {"100", "20", "5", nullptr},
    {"125", "25", "6", nullptr}, {"150", "30", "8", nullptr}, {"200", "40", "10", nullptr},
    {"300", "60", "16", "1"},    {"400", "80", "24", "2"},    {"500", "100", "32", "3"},
    {"1000", "200", "40", "4"},
};
// In descending element order, the same order as kIntroKeys: bonus is elemnum, scatter elemnum - 1
// and wild elemnum - 2.
constexpr const char* kSymbolWords[kSpecialSymbols] = {"bonus", "scatter", "wild"};
constexpr float kSymbolScale = 0.8f;
constexpr float kSymbolGap = 20.0f;
constexpr float kIntroGap = 10.0f;
constexpr float kSpecialMargin = 12.0f;
constexpr const char* kIntroKeys[kSpecialSymbols] = {"BonusIntro", "ScatterInfo", "WildInfo"};
constexpr const char* kWhiteFrame = "theme-%d-white.png";
constexpr const char* kPayDigitsFrame = "theme-%d-piggy-digit.png";

// A panel filled through the white picture of the theme's sheet, so that it draws in one batch
// with the symbols and pay values on it.
engine::LayerColor* themePanel(const PaytableTheme& theme, float width, float height) {
    engine::LayerColor* panel = engine::LayerColor::create(kPanelColour, width, height);
    panel->setFillFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        NodeFactory::numbered(kWhiteFrame, theme.gid)));
    return panel;
}

}  // namespace

std::vector<std::string> PaytablePages::payValues(int element) {
    // Elements outside the table take its nearest row: 0 reads the first, 12 the last.
    const int row = std::clamp(element, 1, 10) - 1;
    std::vector<std::string> values;
    for (const char* value : kPayRows[row]) {
        if (value != nullptr) {
            values.emplace_back(value);
        }
    }
    return values;
}

void PaytablePages::build(int page, engine::Node& content, const PaytableTheme& theme,
                          float width) {
    switch (page) {
        case kScoring:
            buildScoring(content, theme);
            break;
        case kSpecial:
            buildSpecial(content, theme, width);
            break;
        case kRule:
            buildRule(content, theme, width);
            break;
        // An unknown page number leaves the content empty.
        default:
            break;
    }
}

void PaytablePages::buildScoring(engine::Node& content, const PaytableTheme& theme) {
    const engine::Size size = content.getContentSize();
    // The 8 is the four gaps of 2 between five columns, the 2 below the single gap between the
    // rows.
    const float w = std::ceil((size.width - 8.0f) / kColumns);
    const float h = std::ceil((size.height - 2.0f) / kRows);
    // Rounding up can make the grid wider than the content, and half the excess then goes to each
    // side. At width 1366 a panel is 272 wide, the grid 1368 and left -1.
    const float left = (size.width - (kColumns * w + (kColumns - 1) * 2.0f)) / 2.0f;
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // At most ten panels fit the grid. With three elements or fewer the number is not positive and
    // the loop does not run.
    const int panels = std::min(theme.elemnum - kSpecialSymbols, kColumns * kRows);
    for (int i = 0; i < panels; ++i) {
        // Counts down, so the best-paying symbol comes first: with elemnum 13, panel 0 shows
        // element 10 and panel 9 element 1.
        const int element = theme.elemnum - kSpecialSymbols - i;
        engine::LayerColor* panel = themePanel(theme, w, h);
        panel->setName(NodeFactory::numbered(kPanelName, i));
        // Integer division gives the row, counted from the top. Panel 7 is in column 2 of row 1,
        // with its lower edge at height - 2h - 2.
        panel->setPosition(left + (i % kColumns) * (w + 2.0f),
                           size.height - (i / kColumns + 1) * h - (i / kColumns) * 2.0f);
        content.addChild(panel);
        ThemeElement* symbol = ThemeElement::create();
        symbol->setInfo(theme.gid, element, theme.elemnum);
        symbol->setScale(0.8f);
        symbol->setPosition(w / 2.0f, h * 0.7f);
        panel->addChild(symbol);
        const std::vector<std::string> values = payValues(element);
        for (std::size_t row = 0; row < values.size(); ++row) {
            const float y = h * 0.36f - static_cast<float>(row) * 30.0f;
            // The first value is for five symbols, so the label counts down from 5 as the rows go
            // on.
            engine::Label* count =
                NodeFactory::label(NodeFactory::numbered("%d - ", 5 - static_cast<int>(row)), 22.0f,
                                   SystemFontWeight::Medium);
            // The label ends and the value begins at 45 % of the width, so the pairs line up
            // whatever their lengths.
            count->setAnchorPoint({1.0f, 0.5f});
            count->setPosition(w * 0.45f, y);
            panel->addChild(count);
            // The digit cell of 16 x 21 is multiplied by the content scale factor to match the
            // sheet's resolution; a factor of 2 gives 32 x 42.
            engine::CharMapLabel* value = engine::CharMapLabel::createWithSpriteFrameName(
                values[row], NodeFactory::numbered(kPayDigitsFrame, theme.gid),
                static_cast<int>(16 * scale), static_cast<int>(21 * scale), '0');
            // Without the digits the count label stands alone.
            if (value != nullptr) {
                value->setAnchorPoint({0.0f, 0.5f});
                value->setPosition(w * 0.45f, y);
                panel->addChild(value);
            }
        }
    }
}

void PaytablePages::buildSpecial(engine::Node& content, const PaytableTheme& theme, float width) {
    const engine::Size size = content.getContentSize();
    const float w = std::ceil((size.width - 4.0f) / kSpecialSymbols);
    const float left = (size.width - (kSpecialSymbols * w + 4.0f)) / 2.0f;
    // The square root softens the scaling: half the design width gives a font size of about 21,
    // not 15.
    const float fontSize = 30.0f * std::sqrt(width / kDesignWidth);
    for (int k = 0; k < kSpecialSymbols; ++k) {
        engine::LayerColor* panel = themePanel(theme, w, size.height);
        panel->setName(NodeFactory::numbered(kPanelName, k));
        panel->setPosition(left + k * (w + 2.0f), 0.0f);
        content.addChild(panel);
        engine::Sprite* title = NodeFactory::sprite(std::string("game-pay-") + kSymbolWords[k] +
                                                    "-" + NodeFactory::languageSuffix() + ".png");
        engine::RichLabel* intro = engine::RichLabel::create(
            NodeFactory::text(kIntroKeys[k]),
            CommonUtils::getSystemFont(false, SystemFontWeight::Regular), fontSize, w * 0.8f);
        intro->setName(kIntroName);
        intro->setAnchorPoint({0.5f, 1.0f});
        const float titleHeight = title->getContentSize().height;
        const float symbolHeight = ThemeElement::kHeight * kSymbolScale;
        // Everything above the text, including the gap under the title; what is left of the panel
        // limits the text.
        const float above = symbolHeight + kSymbolGap + titleHeight + kIntroGap;
        // The symbol, title and text stand as one group centred in the panel; a text longer
        // than the room left under the title is scaled down to fit.
        const float room = size.height - 2.0f * kSpecialMargin - above;
        const float textHeight = intro->getContentSize().height;
        // The second test keeps an empty text from becoming a divisor when there is no room at
        // all.
        if (textHeight > room && textHeight > 0.0f) {
            intro->setScale(room / textHeight);
        }
        // Uses the scaled height. For a shortened text the group is the panel's height less 24,
        // which puts top exactly 12 below the upper edge.
        const float group = above + textHeight * intro->getScale();
        const float top = (size.height + group) / 2.0f;
        const float titleY = top - symbolHeight - kSymbolGap - titleHeight / 2.0f;
        title->setPosition(w / 2.0f, titleY);
        panel->addChild(title);
        ThemeElement* symbol = ThemeElement::create();
        // Follows the order of kSymbolWords, so the picture belongs to the title and text beside
        // it.
        symbol->setInfo(theme.gid, theme.elemnum - k, theme.elemnum);
        symbol->setScale(kSymbolScale);
        symbol->setPosition(w / 2.0f, top - symbolHeight / 2.0f);
        panel->addChild(symbol);
        // The text is anchored at its top edge, so it hangs from the title and any scaling
        // shortens it from below.
        intro->setPosition(w / 2.0f, titleY - titleHeight / 2.0f - kIntroGap);
        panel->addChild(intro);
    }
}

void PaytablePages::buildRule(engine::Node& content, const PaytableTheme& theme, float width) {
    const engine::Size size = content.getContentSize();
    // Added before the scroll view so that it lies behind the tiles, and it stays put while they
    // scroll.
    content.addChild(engine::LayerColor::create(kPanelColour, size.width, size.height));
    // At least one column, since the divisions below use this number. A width of 1366 gives 6.
    const int columns = std::max(1, static_cast<int>(width / kTilePitch));
    const float gap = std::ceil((width - kTileSize * columns) / columns);
    const float pitch = kTileSize + gap;
    const float firstTop = std::ceil(gap / 2.0f * width / kDesignWidth);
    const float rowStep = kTileSize + std::ceil(gap / 4.0f);
    // Rounds up so that a partly filled last row counts: 20 lines in 6 columns need 4 rows.
    const int rows = (theme.maxline + columns - 1) / columns;
    const float height = rows > 0 ? firstTop + (rows - 1) * rowStep + kTileSize : 0.0f;
    engine::ScrollView* scroll = engine::ScrollView::create(size);
    scroll->setName(kScrollName);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    // Never lower than the view, so a short list still begins at the top instead of the bottom.
    const float containerHeight = std::max(height, size.height);
    scroll->setContainerSize({size.width, containerHeight});
    for (int line = 0; line < theme.maxline; ++line) {
        engine::Node* tile = lineTile(line);
        const int column = line % columns;
        const int row = line / columns;
        // Half a gap stands before the first tile and half after the last, which centres each full
        // row; y is measured down from the container's top.
        tile->setPosition((width - pitch * columns) / 2.0f + gap / 2.0f + pitch * column,
                          containerHeight - firstTop - row * rowStep - kTileSize);
        scroll->getContainer()->addChild(tile);
    }
    // Opens at the first lines, as offset 0 would show the bottom. A container of 900 in a view of
    // 600 starts at -300, one that fits at 0.
    scroll->setContentOffset({0.0f, size.height - containerHeight});
    content.addChild(scroll);
}

engine::Node* PaytablePages::lineTile(int line) {
    engine::Node* tile = engine::Node::create();
    tile->setName(NodeFactory::numbered(kTileName, line));
    tile->setContentSize({kTileSize, kTileSize});
    const WinLines::Rows rows = WinLines::getLineIdxes(line);
    for (int reel = 0; reel < WinLines::kReels; ++reel) {
        for (int row = 0; row < WinLines::kRows; ++row) {
            engine::Sprite* cell = NodeFactory::sprite("game-pay-box.png");
            // An empty sprite has width 0; the minimum of 1 avoids dividing by it.
            const float side = std::max(1.0f, cell->getContentSize().width);
            cell->setScale(kCellSize / side);
            // Steps of 32 with cells of 30 leave gaps of 2. Row 0 is at the top, as on the reels.
            cell->setPosition(kCellStep * reel + 15.0f, kTileSize - (kCellStep * row + 15.0f));
            // Takes the colour LineLayer draws this line in, so players can match the two.
            cell->setColor(
                rows[static_cast<std::size_t>(reel)] == row ? WinLines::getLineColor(line) : kGrey);
            tile->addChild(cell);
        }
    }
    // Lines are indexed from 0 but shown from 1.
    engine::Label* number =
        NodeFactory::label(std::to_string(line + 1), 44.0f, SystemFontWeight::Medium);
    number->setPosition(kTileSize / 2.0f, kTileSize - (kCellStep * 3 + 15.0f) - 22.0f);
    tile->addChild(number);
    return tile;
}
