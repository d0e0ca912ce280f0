/*
 * Shows one leaderboard as a two-column table and swaps it for another when a tab is tapped. Both
 * ways in, the static `load` and a tab, send the same request and share one answer handler; they
 * differ only in the `Show` callback that places the finished layer. The layer is the table's data
 * source, so its entries and row count must be set before the table exists. Its own connection is
 * entered only while the layer is on stage, which ties tab answers to its lifetime.
 */
#include "tournament/RankLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "device/LocalLanguage.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "lobby/CommonTopLayer.h"
#include "net/Server.h"
#include "rewards/PopupLoader.h"
#include "tournament/RankAnswerReader.h"
#include "tournament/RankCategory.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

constexpr engine::Color3B kGold{255, 215, 0};
constexpr engine::Color4B kBoxColour{30, 30, 30, 255};
constexpr float kDesignWidth = 1366.0f;
constexpr int kDigitWidth = 17;
constexpr int kDigitHeight = 23;
constexpr int kBadgeCount = 4;

std::string font(SystemFontWeight weight) {
    return CommonUtils::getSystemFont(false, weight);
}

std::string localized(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

std::string numbered(const char* format, int number) {
    char text[48];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

void RankLayer::load(int what, std::function<void()> onLoaded) {
    PopupLoader::send(kEndpoint, boardParameters(what),
                      answerTo(what, [onLoaded](RankLayer* layer) {
                          engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                          // With no running scene `onLoaded` is skipped too, and the autoreleased
                          // layer is simply let go.
                          if (scene == nullptr) {
                              return;
                          }
                          // Runs while the new board is not yet in the scene, so the callback can
                          // clear away what was there before.
                          if (onLoaded) {
                              onLoaded();
                          }
                          scene->addChild(layer);
                      }));
}

protocol::ParameterMap RankLayer::boardParameters(int what) {
    return {{"me", Server::getIDCode()}, {"what", std::to_string(what)}};
}

ScreenConnection::Handler RankLayer::answerTo(int what, Show show) {
    return [what, show = std::move(show)](const ScreenConnection::Answer& answer) {
        std::optional<std::vector<Rank>> ranks = RankAnswerReader::read(answer, what);
        // Only an unreadable answer or a failed `create` leads to the message. An empty list still
        // gives a board, with no rows. The layer is autoreleased, so `show` has to add it to a
        // parent at once to keep it.
        RankLayer* layer = ranks ? create(what, std::move(*ranks)) : nullptr;
        if (layer == nullptr) {
            MessageBox::show(localized("LoadInfoFailed"), MessageBox::kRefusalSeconds, nullptr);
            return;
        }
        show(layer);
    };
}

RankLayer* RankLayer::create(int what, std::vector<Rank> ranks) {
    return engine::createAutoreleased<RankLayer>(what, std::move(ranks));
}

bool RankLayer::init(int what, std::vector<Rank> ranks) {
    if (!engine::Layer::init()) {
        return false;
    }
    setName(kName);
    category_ = what;
    ranks_ = std::move(ranks);
    // Rounded up so that an odd last entry gets a row of its own: 5 entries give 3 rows, 0 give
    // none. Counted from `ranks_`, since the parameter has been moved from.
    rowCount_ = (ranks_.size() + 1) / 2;
    const engine::Size& size = getContentSize();
    topBar_ = CommonTopLayer::create(CTLParentLayer, false);
    addChild(topBar_);
    // The view height leaves out both bars, and the position below lifts the table by the bottom
    // bar's height, so it fills exactly the space between them.
    engine::TableView* table = engine::TableView::create(
        this, {size.width, size.height - (topBar_->getBarHeight() + kBottomHeight)});
    table->setName(kTableName);
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->setPosition(0.0f, kBottomHeight);
    table->reloadData();
    topBar_->addChild(table);
    addBottomBar();
    return true;
}

// The connection is entered after the base class and left before it, so it is registered only
// while the layer is on stage. A board that is shown again registers again.
void RankLayer::onEnter() {
    engine::Layer::onEnter();
    connection_.enter();
}

void RankLayer::onExit() {
    connection_.leave();
    engine::Layer::onExit();
}

void RankLayer::addBottomBar() {
    std::vector<std::string> titles;
    for (int tab = 0; tab < RankCategory::kCount; ++tab) {
        titles.push_back(localized(RankCategory::of(tab).titleKey));
    }
    // `category_` marks the board's own tab, so it has to be set before this runs.
    PageTabBar::add(*topBar_, getContentSize().width, titles, kTabName, category_, this,
                    [this](engine::Control* sender, engine::Control::EventType event) {
                        rankBtnTouchUpInside(sender, event);
                    });
}

std::size_t RankLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return rowCount_;
}

engine::Size RankLayer::cellSizeForTable(engine::TableView* table) {
    return {table->getViewSize().width, kCellHeight};
}

engine::TableViewCell* RankLayer::tableCellAtIndex(engine::TableView* table, std::size_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = engine::TableViewCell::create();
    }
    // A reused cell still holds the entries of the row it showed.
    cell->removeAllChildren();
    cell->setContentSize(cellSizeForTable(table));
    for (int side = 0; side < 2; ++side) {
        // Entries fill the rows from left to right: row 2 holds indexes 4 and 5. With 5 entries
        // index 5 is out of range and the right half stays empty.
        const std::size_t index = 2 * idx + static_cast<std::size_t>(side);
        if (index < ranks_.size()) {
            addEntry(*cell, index, side);
        }
    }
    return cell;
}

void RankLayer::addEntry(engine::Node& cell, std::size_t index, int side) {
    const Rank& rank = ranks_[index];
    const int place = static_cast<int>(index) + 1;
    const engine::Size& cellSize = cell.getContentSize();
    // Two units are kept free between the columns and below each box. A cell 1366 wide gives boxes
    // of 682, the right one starting at 684; the cell height of 125 gives boxes 123 high, raised
    // by 2.
    const float width = (cellSize.width - 2.0f) / 2.0f;
    const float h = cellSize.height - 2.0f;
    engine::LayerColor* box = engine::LayerColor::create(kBoxColour, width, h);
    box->setName(numbered(kEntryName, side));
    box->setPosition(side == 0 ? 0.0f : cellSize.width - width, cellSize.height - h);
    cell.addChild(box);

    // Places 1 to 3 have a badge of their own, and all from 4 on share the fourth. A missing
    // picture leaves out the badge but not the number drawn over it.
    if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(
            numbered("window-rank-label%d.png", std::min(place, kBadgeCount)))) {
        badge->setName(kBadgeName);
        badge->setPosition(h / 2.0f, h / 2.0f);
        box->addChild(badge);
    }
    // The glyph size is multiplied by the content scale to match the loaded texture: at scale 2 a
    // digit of 17 by 23 is cut as 34 by 46.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    if (engine::CharMapLabel* number = engine::CharMapLabel::create(
            std::to_string(place), "home-level-digit.png", static_cast<int>(kDigitWidth * scale),
            static_cast<int>(kDigitHeight * scale), '0')) {
        number->setName(kPlaceName);
        number->setAnchorPoint({0.5f, 0.5f});
        number->setPosition(h / 2.0f, h / 2.0f);
        box->addChild(number);
    }

    engine::Sprite* avatar = Server::getPlayerImageSprite(rank.image, false);
    const engine::Size avatarSize = avatar->getContentSize();
    avatar->setName(kAvatarName);
    // The badge takes a square as wide as the box is high, so the avatar's left edge is at `h`.
    // The texts start 15 to the right of the avatar.
    avatar->setPosition(h + avatarSize.width / 2.0f, h / 2.0f);
    box->addChild(avatar);
    const float textX = avatar->getPositionX() + avatarSize.width / 2.0f + 15.0f;

    engine::Label* name =
        engine::Label::createWithSystemFont(rank.name, font(SystemFontWeight::Regular), 25.0f);
    name->setName(kNameName);
    name->setLineBreakWithoutSpace(true);
    // The wrap width follows the screen: 450 on a layer 1366 wide, about 337 on one 1024 wide.
    name->setWidth(getContentSize().width * 450.0f / kDesignWidth);
    name->setAnchorPoint({0.0f, 0.5f});
    name->setPosition(textX, avatar->getPositionY() + avatarSize.height / 4.0f);
    if (rank.self == "1") {
        name->setTextColor(engine::Color4B(kGold, 255));
    }
    box->addChild(name);

    // The name sits a quarter of the avatar's height above its centre and the value a quarter
    // below, so the two lines stay beside pictures of any size.
    const float valueY = avatar->getPositionY() - avatarSize.height / 4.0f;
    float valueX = textX;
    if (engine::Sprite* picture =
            engine::Sprite::createWithSpriteFrameName(RankCategory::of(category_).valuePicture)) {
        picture->setAnchorPoint({0.0f, 0.5f});
        picture->setPosition(textX, valueY);
        box->addChild(picture);
        // Only a picture that exists moves the value to the right; otherwise the value starts 5
        // after the name's left edge.
        valueX += picture->getContentSize().width;
    }
    engine::Label* value =
        engine::Label::createWithSystemFont(rank.value, font(SystemFontWeight::Regular), 20.0f);
    value->setName(kValueName);
    value->setAnchorPoint({0.0f, 0.5f});
    value->setPosition(valueX + 5.0f, valueY);
    box->addChild(value);
}

void RankLayer::rankBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // The sender's tag is taken as the category to ask for, so each tab has to carry its category
    // number as tag.
    const int what = static_cast<engine::Node*>(sender)->getTag();
    // Sent under this board's registration: once the board is closed the answer is dropped.
    connection_.send(kEndpoint, boardParameters(what), {.waitMask = true},
                     answerTo(what, [this](RankLayer* next) {
                         engine::Node* parent = getParent();
                         // The board may have been taken off its parent by now; then there is no
                         // place to put the next one.
                         if (parent == nullptr) {
                             return;
                         }
                         // Removal can drop the last reference to this board, whose `onExit` and
                         // connection are still in use by this very call. The reference keeps it
                         // alive until the handler ends.
                         const engine::RefPtr<RankLayer> keep(this);
                         parent->addChild(next);
                         removeFromParent();
                     }));
}
