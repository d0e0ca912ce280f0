/*
 * Shows one of three full-screen pages, status, benefits or questions, between a top bar and a row
 * of tabs. init checks the page number, makes the top bar, sizes the content layer to the space
 * left over, fills it through one of the page builders and adds the tabs last. The content and the
 * tabs are children of the top bar, not of this layer directly. A page never changes in place:
 * tapping a tab creates a new layer for that page and removes this one.
 */
#include "lobby/StatusLayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/ScrollView.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/NodeFactory.h"
#include "lobby/StatusBenefits.h"
#include "lobby/StatusProgress.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"

namespace {

const engine::Color3B kGold{255, 215, 0};
const engine::Color3B kGrey{153, 153, 153};
const engine::Color4B kDark{30, 30, 30, 255};
constexpr float kTitleY = 480.0f;
constexpr float kStatusY = 320.0f;
constexpr float kBarY = 200.0f;
constexpr float kPointsY = 120.0f;
constexpr float kStatusSpread = 415.0f;
constexpr float kNameGap = 20.0f;
constexpr float kBarExtraWidth = 834.0f;
constexpr float kBarHeight = 60.0f;
// Taken off both width and height of the fill, which leaves 5.5 of the background visible on each
// side: a bar 60 high holds a fill 49 high.
constexpr float kBarFillInset = 11.0f;
constexpr float kSmallFont = 30.0f;
constexpr float kNameFont = 45.0f;
constexpr float kPercentFont = 36.0f;
constexpr float kPointsGap = 40.0f;
constexpr float kGridMargin = 6.0f;
constexpr float kCellGap = 2.0f;
// Cells along each side of the benefits grid: one heading and six values, to match the six rows
// and columns of StatusBenefits.
constexpr int kGridCells = 7;
// The six value columns each take one share of 7.2, which leaves 1.2 shares for the row names: a
// grid 720 wide has columns of 100 and a first column of 120.
constexpr float kColumnShare = 7.2f;
constexpr float kRowNameFont = 20.0f;
constexpr int kQuestions = 6;
constexpr float kQuestionX = 20.0f;
constexpr float kBulletX = 50.0f;
constexpr float kBulletGap = 8.0f;
constexpr float kLineSpacing = 25.0f;
constexpr float kAnswerMargin = 100.0f;
constexpr float kBoxPadding = 20.0f;
constexpr float kTabHeight = 120.0f;
constexpr float kTabY = 60.0f;
constexpr float kTabFont = 40.0f;
constexpr float kDividerY = 60.0f;
const engine::Rect kBottomInsets{2.0f, 62.0f, 1.0f, 1.0f};
// Localization keys, indexed by page number, so their order must follow the page constants.
constexpr const char* kTabTitles[] = {"Status", "Benefits", "FAQ"};

engine::Label* coloured(const std::string& text, float size, SystemFontWeight weight,
                        const engine::Color3B& colour) {
    engine::Label* label = NodeFactory::label(text, size, weight);
    label->setColor(colour);
    return label;
}

// The name is looked up by a key built from the level, so level 3 reads "Status_3".
std::string statusName(unsigned level) {
    return NodeFactory::text(NodeFactory::numbered("Status_%d", static_cast<int>(level)));
}

// A picture with its caption and name to its right, centred at `x`.
void addStatusColumn(engine::Node& content, float x, unsigned level, const char* captionKey) {
    engine::Sprite* picture = NodeFactory::sprite(
        NodeFactory::numbered("window-rewards-%d.png", static_cast<int>(level)));
    picture->setPosition(x, kStatusY);
    content.addChild(picture);
    // Both texts are anchored at their left edge, so they start 20 to the right of the picture
    // however long they are.
    const float textX = x + picture->getContentSize().width / 2.0f + kNameGap;
    // A quarter of the picture's height puts the caption above and the name below the middle line:
    // for a picture 200 high they sit at 370 and 270.
    const float quarter = picture->getContentSize().height / 4.0f;
    engine::Label* caption =
        coloured(NodeFactory::text(captionKey), kSmallFont, SystemFontWeight::Regular, kGrey);
    caption->setAnchorPoint({0.0f, 0.5f});
    caption->setPosition(textX, kStatusY + quarter);
    content.addChild(caption);
    engine::Label* name = coloured(statusName(level), kNameFont, SystemFontWeight::Medium, kGold);
    name->setAnchorPoint({0.0f, 0.5f});
    name->setPosition(textX, kStatusY - quarter);
    content.addChild(name);
}

// Captions each followed by a number in gold, side by side, centred at `y`.
void addPointsLine(engine::Node& content, float y,
                   const std::vector<std::pair<std::string, std::uint64_t>>& parts) {
    // Holds caption and number alternately, captions at even and numbers at odd indexes. The
    // placing loop relies on that order.
    std::vector<engine::Label*> labels;
    float width = 0.0f;
    for (const auto& [key, number] : parts) {
        labels.push_back(
            coloured(NodeFactory::text(key), kSmallFont, SystemFontWeight::Regular, kGrey));
        labels.push_back(
            coloured(std::to_string(number), kSmallFont, SystemFontWeight::Regular, kGold));
        width += labels[labels.size() - 2]->getContentSize().width +
                 labels.back()->getContentSize().width;
    }
    // There is one gap fewer than there are parts. The list must not be empty, because the size is
    // unsigned and subtracting 1 from 0 would wrap round.
    width += kPointsGap * static_cast<float>(parts.size() - 1);
    // Labels must exist and be measured before the first can be placed, since centring needs the
    // total width. Hence the two passes.
    float x = (content.getContentSize().width - width) / 2.0f;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setAnchorPoint({0.0f, 0.5f});
        labels[i]->setPosition(x, y);
        content.addChild(labels[i]);
        // The gap follows a number only, at odd indexes, so a caption and its own number stay
        // together while the next caption stands 40 away.
        x += labels[i]->getContentSize().width + (i % 2 == 1 ? kPointsGap : 0.0f);
    }
}

void addProgressBar(engine::Node& content, float width, const StatusProgress& progress) {
    const float middle = content.getContentSize().width / 2.0f;
    engine::Node* background =
        NodeFactory::nineSlice("window-rewards-pgs-bg.png", {}, {width, kBarHeight});
    background->setPosition(middle, kBarY);
    content.addChild(background);
    // The progress timer takes a sprite, and a nine-slice is not one, so the stretched fill is
    // first rendered into a texture.
    engine::ProgressTimer* bar = engine::ProgressTimer::create(NodeFactory::renderedNineSlice(
        "window-rewards-pgs-fg.png", {}, {width - kBarFillInset, kBarHeight - kBarFillInset}));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint on the left edge and a change rate along x only make the fill grow from left to
    // right at full height.
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(progress.percent);
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(middle, kBarY);
    content.addChild(bar);
    engine::Label* percent = NodeFactory::label(progress.percentText(), kPercentFont);
    percent->setName(StatusLayer::kPercentName);
    percent->setPosition(middle, kBarY);
    // The higher z-order keeps the percentage above the background and the fill.
    content.addChild(percent, 1);
}

void addTopStatus(engine::Node& content, const StatusProgress& progress) {
    const float middle = content.getContentSize().width / 2.0f;
    engine::Sprite* picture = NodeFactory::sprite(
        NodeFactory::numbered("window-rewards-%d.png", StatusProgress::kHighest));
    engine::Label* name =
        coloured(statusName(StatusProgress::kHighest), kNameFont, SystemFontWeight::Medium, kGold);
    // Picture, gap and name are centred as one group: widths of 200, 20 and 180 make 400, so the
    // group starts 200 left of the middle, the picture's centre is 100 further on and the name
    // begins at 220.
    const float pictureWidth = picture->getContentSize().width;
    const float left = middle - (pictureWidth + kNameGap + name->getContentSize().width) / 2.0f;
    picture->setPosition(left + pictureWidth / 2.0f, kStatusY);
    content.addChild(picture);
    name->setAnchorPoint({0.0f, 0.5f});
    name->setPosition(left + pictureWidth + kNameGap, kStatusY);
    content.addChild(name);
    engine::Label* max =
        coloured(NodeFactory::text("MaxStatus"), kSmallFont, SystemFontWeight::Regular, kGrey);
    max->setName(StatusLayer::kMaxStatusName);
    // Takes the place of the progress bar, which has nothing to show once no higher status exists.
    max->setPosition(middle, kBarY);
    content.addChild(max);
    addPointsLine(content, kPointsY, {{"CurrentStatusPoints", progress.points}});
}

// The answer's non-empty lines, each behind a bullet, in a dark box `width` wide.
engine::Node* answerBox(const std::string& answer, float width) {
    // The lines are collected first and placed later, because the box needs its full height before
    // positions can be counted down from its top.
    std::vector<std::pair<engine::Sprite*, engine::Label*>> lines;
    float height = kBoxPadding;
    std::size_t start = 0;
    while (start <= answer.size()) {
        // When no line break is left, find returns npos and min turns that into the end of the
        // text. For "a\n\nb" the ranges are 0 to 1, an empty one at 2, and 3 to 4; start then
        // becomes 5, past the size of 4, and the loop ends. An empty answer also ends after one
        // pass.
        const std::size_t end = std::min(answer.find('\n', start), answer.size());
        const std::string line = answer.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        engine::Sprite* bullet = NodeFactory::sprite("window-tour-point.png");
        engine::Label* text = NodeFactory::label(line, kSmallFont);
        // Sets the wrapping width and leaves the height free. This has to come before the height
        // is read below, or a long line would be counted as unwrapped.
        text->setDimensions(width - kAnswerMargin - bullet->getContentSize().width - kBulletGap,
                            0.0f);
        height += text->getContentSize().height + (lines.empty() ? 0.0f : kLineSpacing);
        lines.emplace_back(bullet, text);
    }
    height += kBoxPadding;
    engine::LayerColor* box = engine::LayerColor::create(kDark, width, height);
    // Runs downwards as the upper edge of the next line. In a box 137 high it starts at 117, so
    // the first line is centred at 99 and the second at 38, ending 20 above the bottom.
    float top = height - kBoxPadding;
    for (const auto& [bullet, text] : lines) {
        const float textHeight = text->getContentSize().height;
        bullet->setPosition(kBulletX, top - textHeight / 2.0f);
        box->addChild(bullet);
        text->setAnchorPoint({0.0f, 0.5f});
        // Text starts after the right half of the bullet and a gap of 8: a bullet 20 wide, centred
        // at 50, puts it at 68.
        text->setPosition(kBulletX + bullet->getContentSize().width / 2.0f + kBulletGap,
                          top - textHeight / 2.0f);
        box->addChild(text);
        top -= textHeight + kLineSpacing;
    }
    return box;
}

}  // namespace

StatusLayer* StatusLayer::create(int page) {
    return engine::createAutoreleased<StatusLayer>(page);
}

bool StatusLayer::init(int page) {
    // The page number later selects a builder and is compared with the tabs, so a value outside
    // the three pages is refused before anything is built.
    if (!engine::Layer::init() || page < kStatusPage || page > kQuestionsPage) {
        return false;
    }
    // Must be set before addBottomBar, which compares it with each tab to find the one to disable.
    page_ = page;
    setName(kName);
    topBar_ = CommonTopLayer::create(CTLParentLayer, page == kStatusPage);
    addChild(topBar_);
    const engine::Size& size = getContentSize();
    content_ = engine::Layer::create();
    content_->setName(kContentName);
    // The content fills the height between the two bars and starts at the top of the bottom one,
    // so the page builders measure from its own lower left corner.
    content_->setContentSize({size.width, size.height - (topBar_->getBarHeight() + kBottomHeight)});
    content_->setPosition(0.0f, kBottomHeight);
    topBar_->addChild(content_);
    if (page == kStatusPage) {
        addStatusPage();
    } else if (page == kBenefitsPage) {
        addBenefitsPage();
    } else {
        addQuestionsPage();
    }
    addBottomBar();
    return true;
}

void StatusLayer::addStatusPage() {
    const float middle = content_->getContentSize().width / 2.0f;
    engine::Sprite* title = NodeFactory::sprite(std::string("window-rewards-") +
                                                NodeFactory::languageSuffix() + ".png");
    title->setPosition(middle, kTitleY);
    content_->addChild(title);
    const StatusProgress progress =
        StatusProgress::of(Server::getUserStatusLevel(), Server::getUserStatusPoints());
    // With the highest status there is no next one to compare with, so a single centred status
    // replaces both columns and the bar, and the rest is skipped.
    if (progress.isHighest) {
        addTopStatus(*content_, progress);
        return;
    }
    addStatusColumn(*content_, middle - kStatusSpread, progress.shownLevel, "YourStatus");
    addStatusColumn(*content_, middle + kStatusSpread, progress.shownLevel + 1, "NextStatus");
    // Made only to be measured and never added to the page. The column centres lie 830 apart, so
    // the picture's width plus 834 makes the bar reach 2 beyond the outer edges of two equally
    // wide pictures.
    engine::Sprite* picture = NodeFactory::sprite(
        NodeFactory::numbered("window-rewards-%d.png", static_cast<int>(progress.shownLevel)));
    addProgressBar(*content_, picture->getContentSize().width + kBarExtraWidth, progress);
    addPointsLine(
        *content_, kPointsY,
        {{"CurrentStatusPoints", progress.points}, {"ToNextStatusPoints", progress.missingPoints}});
}

void StatusLayer::addBenefitsPage() {
    const engine::Size area{content_->getContentSize().width - 2.0f * kGridMargin,
                            content_->getContentSize().height - 2.0f * kGridMargin};
    // Sizes are rounded down to whole units and the first column and row take the remainder, so
    // the grid fills its area exactly. In an area 1000 wide the columns are 138 and the first is
    // 1000 - 828 = 172.
    const float columnWidth = std::floor(area.width / kColumnShare);
    const float firstColumnWidth = area.width - 6.0f * columnWidth;
    const float rowHeight = std::floor(area.height / kGridCells);
    const float firstRowHeight = area.height - 6.0f * rowHeight;
    // Rows are laid from the top down while y grows upwards, so this holds the upper edge of the
    // current row and drops by its height after each.
    float top = kGridMargin + area.height;
    for (int row = 0; row < kGridCells; ++row) {
        const float height = row == 0 ? firstRowHeight : rowHeight;
        float left = kGridMargin;
        for (int column = 0; column < kGridCells; ++column) {
            const float width = column == 0 ? firstColumnWidth : columnWidth;
            engine::LayerColor* cell =
                engine::LayerColor::create(kDark, width - kCellGap, height - kCellGap);
            // A cell is 2 smaller than its slot and shifted by 1 in both directions, which leaves
            // a gap of 2 between neighbours.
            cell->setPosition(left + kCellGap / 2.0f, top - height + kCellGap / 2.0f);
            // Numbered row by row from the top left: row 2, column 3 is 2 * 7 + 3, "Cell17".
            cell->setName(NodeFactory::numbered("Cell%d", row * kGridCells + column));
            content_->addChild(cell);
            engine::Node* inside = nullptr;
            // The column is tested before the row, so the top left corner gets a text,
            // "StatusBenefits_0", and not a status picture.
            if (column == 0) {
                inside =
                    coloured(NodeFactory::text(NodeFactory::numbered("StatusBenefits_%d", row)),
                             kRowNameFont, SystemFontWeight::Regular, kGrey);
            } else if (row == 0) {
                inside =
                    NodeFactory::sprite(NodeFactory::numbered("home-top-rewards%d.png", column));
            } else {
                // Row and column are both between 1 and 6 here, which is the range
                // StatusBenefits::text accepts.
                inside = NodeFactory::label(StatusBenefits::text(row, column), kSmallFont);
            }
            inside->setPosition((width - kCellGap) / 2.0f, (height - kCellGap) / 2.0f);
            cell->addChild(inside);
            left += width;
        }
        top -= height;
    }
}

void StatusLayer::addQuestionsPage() {
    const engine::Size view = content_->getContentSize();
    // Questions and their answer boxes alternate. They are kept aside until the total height, and
    // with it the container's size, is known.
    std::vector<engine::Node*> items;
    float height = 0.0f;
    for (int i = 0; i < kQuestions; ++i) {
        engine::Label* question =
            coloured(NodeFactory::text(NodeFactory::numbered("StatusFAQ_%d_0", i)), kSmallFont,
                     SystemFontWeight::Regular, kGrey);
        question->setAnchorPoint({0.0f, 0.5f});
        items.push_back(question);
        engine::Node* box = answerBox(NodeFactory::text(NodeFactory::numbered("StatusFAQ_%d_1", i)),
                                      view.width - 2.0f * kQuestionX);
        items.push_back(box);
        // Counts 50 of spacing for a pair. The placing below uses 37.5 for a pair and 25 at the
        // top, so with six pairs the last box ends 75 above the bottom of a container that is
        // taller than the view.
        height +=
            question->getContentSize().height + box->getContentSize().height + 2.0f * kLineSpacing;
    }
    engine::ScrollView* scroll = engine::ScrollView::create(view);
    scroll->setName(kScrollName);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    // At least as high as the view, so that a short list still begins at the top edge.
    const float containerHeight = std::max(height, view.height);
    scroll->setContainerSize({view.width, containerHeight});
    float top = containerHeight - kLineSpacing;
    for (engine::Node* item : items) {
        const float itemHeight = item->getContentSize().height;
        // The type tells a box from a question, and their reference points differ: a box is placed
        // by its lower left corner, a question by the middle of its left edge. The smaller gap
        // after a question keeps it close to its answer.
        if (dynamic_cast<engine::LayerColor*>(item) != nullptr) {
            item->setPosition(kQuestionX, top - itemHeight);
            top -= itemHeight + kLineSpacing;
        } else {
            item->setPosition(kQuestionX, top - itemHeight / 2.0f);
            top -= itemHeight + kLineSpacing / 2.0f;
        }
        scroll->addChild(item);
    }
    // An offset of 0 would show the bottom of the container. With a view of 800 and a container of
    // 2000 the offset is -1200, which opens the page at the first question.
    scroll->setContentOffset({0.0f, view.height - containerHeight});
    content_->addChild(scroll);
}

void StatusLayer::addBottomBar() {
    const float width = getContentSize().width;
    engine::Node* bottom =
        NodeFactory::nineSlice("home-bottom-bg.png", kBottomInsets, {width, kBottomHeight});
    bottom->setPosition(width / 2.0f, kBottomHeight / 2.0f);
    topBar_->addChild(bottom);
    // Two dividers, at one and two thirds of the width, separate the three tabs.
    for (int k = 1; k <= 2; ++k) {
        engine::Sprite* divider = NodeFactory::sprite("home-bottom-line.png");
        divider->setPosition(width * static_cast<float>(k) / 3.0f, kDividerY);
        topBar_->addChild(divider);
    }
    for (int k = kStatusPage; k <= kQuestionsPage; ++k) {
        engine::PushButton* tab = engine::PushButton::create(
            NodeFactory::text(kTabTitles[k]),
            CommonUtils::getSystemFont(false, SystemFontWeight::Medium), kTabFont);
        tab->setZoomOnTouchDown(false);
        tab->setPreferredSize({width / 3.0f, kTabHeight});
        // The half step centres a tab in its third: over a width of 900, at 150, 450 and 750.
        tab->setPosition((static_cast<float>(k) + 0.5f) * width / 3.0f, kTabY);
        // The tag carries the page number, which the touch handler passes to create.
        tab->setTag(k);
        tab->setName(kTabNames[k]);
        tab->setTitleColorForState(kGold, engine::Control::State::Disabled);
        // The tab of the current page is disabled, which also brings out the gold set for that
        // state.
        tab->setEnabled(k != page_);
        tab->addTargetWithActionForControlEvents(
            this,
            [this](engine::Control* sender, engine::Control::EventType event) {
                funcBtnTouchUpInside(sender, event);
            },
            engine::Control::EventType::TouchUpInside);
        topBar_->addChild(tab);
    }
}

void StatusLayer::funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType) {
    CommonUtils::playClickSound();
    auto* tab = dynamic_cast<engine::Node*>(sender);
    // Read before the swap, because the new page needs the same parent. Without a parent there is
    // nowhere to put it and the tap ends after the click sound.
    engine::Node* host = getParent();
    if (tab == nullptr || host == nullptr) {
        return;
    }
    // The new page goes in first; this layer leaves last and stays alive to the end of the call.
    const engine::RefPtr<StatusLayer> self(this);
    // If the new page cannot be made, this layer stays on screen. Otherwise the new one takes over
    // its z-order, so it keeps the same place among the parent's other children.
    if (StatusLayer* next = create(tab->getTag())) {
        host->addChild(next, getLocalZOrder());
        removeFromParent();
    }
}
