/*
 * Shows one page of the tournament screen and exchanges the whole layer when another tab is
 * chosen. Opening and tab taps share one path: request the list, read the answer, create a layer
 * that already holds its list, and hand it to a callback that either adds it to the running scene
 * or swaps it with the current layer. On the running tournaments page two timers work on the same
 * list: one counts it down each second, the other replaces it from the server. Both go through
 * refresh when the set of rows may have changed, which keeps the row count and the table in step.
 */
#include "tournament/TournamentLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "device/LocalLanguage.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/GameScene.h"
#include "lobby/CommonTopLayer.h"
#include "net/Server.h"
#include "rewards/PopupLoader.h"
#include "tournament/TournamentAnswerReader.h"
#include "tournament/TournamentAwardText.h"
#include "tournament/TournamentIntroPage.h"
#include "tournament/TournamentRows.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

// Indexed by Page. The introduction has no entry, so it must be handled before this array is read.
constexpr const char* kEndpoints[] = {"loadTournament", "loadTHistory"};
// In the order of Page, because the tag of a tapped tab is used as the page number.
constexpr const char* kTabTitles[] = {"Tournaments", "History", "Introduction"};
constexpr int kTabCount = 3;
constexpr float kHeadingHeight = 60.0f;
constexpr engine::Rect kSpeechInsets{32.0f, 32.0f, 1.0f, 1.0f};
constexpr engine::Color3B kGrey{153, 153, 153};

std::string font(SystemFontWeight weight) {
    return CommonUtils::getSystemFont(false, weight);
}

std::string localized(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// Initialises a layer made with its list and hands it to the autorelease pool; null on failure.
TournamentLayer* initialised(TournamentLayer* layer, TournamentLayer::Page page) {
    if (!layer->init(page)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}  // namespace

void TournamentLayer::load(int page, std::function<void()> onLoaded) {
    const Show show = [onLoaded](TournamentLayer* layer) {
        // Looked up when the layer is ready, which for the lists is after the answer arrived.
        // Without a running scene the layer is not added and its autorelease frees it.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (layer == nullptr || scene == nullptr) {
            return;
        }
        if (onLoaded) {
            onLoaded();
        }
        scene->addChild(layer);
    };
    // Needs no data, so it is shown within this call.
    if (page == Introduction) {
        show(createInfo());
        return;
    }
    PopupLoader::send(kEndpoints[page], listParameters(), answerTo(page, show));
}

protocol::ParameterMap TournamentLayer::listParameters() {
    return {{"me", Server::getIDCode()}};
}

// Shared by load and the tabs, which differ in what they do with the finished layer. It is static
// and captures the page and the callback by value, so it needs no existing layer.
ScreenConnection::Handler TournamentLayer::answerTo(int page, Show show) {
    return [page, show = std::move(show)](const ScreenConnection::Answer& answer) {
        TournamentLayer* layer = nullptr;
        if (page == Tournaments) {
            if (auto list =
                    TournamentAnswerReader::readTournaments(answer, Server::getUserLevel())) {
                layer = createTournament(std::move(*list));
            }
        } else if (auto list = TournamentAnswerReader::readHistory(answer)) {
            layer = createHistory(std::move(*list));
        }
        // Reached by an answer that could not be read and by a layer whose init failed. A list
        // that was read but is empty still builds a layer, which then shows the empty page.
        if (layer == nullptr) {
            MessageBox::show(localized("LoadInfoFailed"), MessageBox::kRefusalSeconds, nullptr);
            return;
        }
        show(layer);
    };
}

TournamentLayer* TournamentLayer::createTournament(std::vector<Tournament> tournaments) {
    auto* layer = new TournamentLayer();
    // Stored before init, because init builds the rows from the list through refresh.
    layer->countdown_.replace(std::move(tournaments));
    return initialised(layer, Tournaments);
}

TournamentLayer* TournamentLayer::createHistory(std::vector<History> history) {
    auto* layer = new TournamentLayer();
    layer->history_ = std::move(history);
    return initialised(layer, Histories);
}

TournamentLayer* TournamentLayer::createInfo() {
    return initialised(new TournamentLayer(), Introduction);
}

bool TournamentLayer::init(Page page) {
    if (!engine::Layer::init()) {
        return false;
    }
    page_ = page;
    setName(kName);
    const engine::Size& size = getContentSize();
    // Must be set before refresh, which places the headings and fills the cells by these columns.
    columns_ = page == Histories ? TournamentColumns::forHistory(size.width)
                                 : TournamentColumns::forTournaments(size.width);
    topBar_ = CommonTopLayer::create(CTLParentLayer, false);
    addChild(topBar_);
    content_ = engine::Layer::create();
    content_->setName(kContentName);
    // The area between the top bar and the tabs. The bar has to exist first, since its height is
    // subtracted here.
    content_->setContentSize({size.width, size.height - (topBar_->getBarHeight() + kBottomHeight)});
    content_->setPosition(0.0f, kBottomHeight);
    topBar_->addChild(content_);
    if (page == Introduction) {
        content_->addChild(TournamentIntroPage::create(content_->getContentSize()));
    } else {
        refresh();
    }
    addBottomBar();
    return true;
}

void TournamentLayer::onEnter() {
    engine::Layer::onEnter();
    // Comes before the timers are set, because scheduleAutoLoad does nothing while the connection
    // is not entered.
    connection_.enter();
    if (page_ == Tournaments) {
        scheduleAutoLoad();
        schedule([this](float) { countDown(); }, 1.0f, kCountKey);
    }
}

void TournamentLayer::onExit() {
    // Once the connection is left, a late call of scheduleAutoLoad cannot start the refresh timer
    // again.
    connection_.leave();
    unschedule(kRefreshKey);
    unschedule(kCountKey);
    engine::Layer::onExit();
}

// Builds the content anew instead of changing rows in place. It is called for the first build,
// after a tournament ended and after a new list arrived, so any change of the lists has to be
// followed by it.
void TournamentLayer::refresh() {
    engine::Vec2 offset;
    // Read before the children are removed, since the offset is lost with the old table. On the
    // first build and after an empty page there is no table and the offset stays zero.
    if (auto* table = dynamic_cast<engine::TableView*>(content_->getChildByName(kTableName))) {
        offset = table->getContentOffset();
    }
    content_->removeAllChildren();
    // The table asks for this number through the data source, and tableCellAtIndex reads the list
    // with at(), so it must match the list's size.
    rowCount_ = page_ == Histories ? history_.size() : countdown_.tournaments().size();
    const engine::Size& size = content_->getContentSize();
    if (rowCount_ == 0) {
        addEmptyPage(size);
        return;
    }
    addHeadings(size);
    engine::TableView* table =
        engine::TableView::create(this, {size.width, size.height - kHeadingHeight});
    table->setName(kTableName);
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->reloadData();
    content_->addChild(table);
    // A zero offset leaves the new table at its own start. Any other is set after reloadData and
    // clamped, because the list may have become shorter and the old offset could lie beyond its
    // end.
    if (offset != engine::Vec2{}) {
        table->setContentOffset(table->clampedOffset(offset));
    }
}

void TournamentLayer::addHeadings(const engine::Size& size) {
    const char* prefix = page_ == Histories ? "HistoryColumn_" : "TournamentColumn_";
    for (std::size_t column = 0; column < columns_.widths.size(); ++column) {
        // The keys end in the column index, such as HistoryColumn_0, so each column needs a
        // localized text of that number.
        engine::Label* heading = engine::Label::createWithSystemFont(
            localized(prefix + std::to_string(column)), font(SystemFontWeight::Regular), 30.0f);
        heading->setTextColor(engine::Color4B(kGrey, 255));
        // Centred over its column, and 30 points below the top, the middle of the 60 point strip
        // that the table leaves free.
        heading->setPosition(columns_.leftOf(column) + columns_.widths[column] / 2.0f,
                             size.height - 30.0f);
        content_->addChild(heading);
    }
}

void TournamentLayer::addEmptyPage(const engine::Size& size) {
    const float f = size.width / TournamentColumns::kDesignWidth;
    engine::Node* page = engine::Node::create();
    page->setName(kEmptyName);
    content_->addChild(page);
    if (engine::Sprite* girl = engine::Sprite::createWithSpriteFrameName("window-tour-girl.png")) {
        girl->setAnchorPoint({1.0f, 0.0f});
        // The picture ends at this x and the speech bubble's tail begins at it, so the two stay
        // joined at any screen width.
        girl->setPosition(550.0f * f, 0.0f);
        page->addChild(girl);
    }
    engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("window-tour-dialog2.png");
    // The bubble is positioned by its tail, so without the tail the page ends with the picture
    // alone.
    if (tail == nullptr) {
        return;
    }
    tail->setAnchorPoint({0.0f, 0.0f});
    tail->setPosition(550.0f * f, 315.0f);
    page->addChild(tail);
    engine::Label* text = engine::Label::createWithSystemFont(
        localized(page_ == Histories ? "HistoryEmpty" : "TournamentEmpty"),
        font(SystemFontWeight::Regular), 36.0f);
    text->setWidth(400.0f);
    text->setHorizontalAlignment(engine::TextHAlignment::Center);
    engine::NineSliceSprite* box = engine::NineSliceSprite::createWithSpriteFrameName(
        "window-tour-dialog1.png", kSpeechInsets);
    if (box == nullptr) {
        return;
    }
    // The bubble grows with the wrapped text but not below 150: a text of 100 gives 160, one of 60
    // would give 120 and gets 150.
    box->setPreferredSize({500.0f, std::max(text->getContentSize().height + 60.0f, 150.0f)});
    // A fifth of the bubble hangs below the tail's lower edge: 30 points of a height of 150. The 3
    // points taken off the x let the two pictures overlap.
    box->setAnchorPoint({0.0f, 0.2f});
    box->setPosition(tail->getPositionX() + tail->getContentSize().width - 3.0f,
                     tail->getPositionY());
    text->setPosition(box->getContentSize().width / 2.0f, box->getContentSize().height / 2.0f);
    box->addChild(text);
    page->addChild(box);
}

void TournamentLayer::addBottomBar() {
    std::vector<std::string> titles;
    for (const char* key : kTabTitles) {
        titles.push_back(localized(key));
    }
    PageTabBar::add(*topBar_, getContentSize().width, titles, kTabName, page_, this,
                    [this](engine::Control* sender, engine::Control::EventType event) {
                        funcBtnTouchUpInside(sender, event);
                    });
}

std::size_t TournamentLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return rowCount_;
}

engine::Size TournamentLayer::cellSizeForTable(engine::TableView* table) {
    return {table->getViewSize().width, TournamentRows::kCellHeight};
}

engine::TableViewCell* TournamentLayer::tableCellAtIndex(engine::TableView* table,
                                                         std::size_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = engine::TableViewCell::create();
    }
    // A reused cell still holds the boxes of the row it showed.
    cell->removeAllChildren();
    cell->setContentSize(cellSizeForTable(table));
    if (page_ == Histories) {
        // The row index goes along as the button's tag, by which shareBtnTouchUpInside finds the
        // entry again.
        TournamentRows::fillHistory(*cell, history_.at(idx), static_cast<int>(idx), columns_,
                                    [this](engine::PushButton& button) {
                                        shareBtnTouchUpInside(
                                            &button, engine::Control::EventType::TouchUpInside);
                                    });
    } else {
        TournamentRows::fillTournament(*cell, countdown_.tournaments().at(idx), columns_, *table,
                                       &TournamentLayer::openGame);
    }
    return cell;
}

// Runs once a second. While no tournament ends, the rows keep their places and it is enough to
// renew the times in the existing cells; when one ends, the later rows move up and the page is
// rebuilt.
void TournamentLayer::countDown() {
    if (countdown_.tick()) {
        refresh();
        return;
    }
    auto* table = dynamic_cast<engine::TableView*>(content_->getChildByName(kTableName));
    if (table == nullptr) {
        return;
    }
    const std::vector<Tournament>& tournaments = countdown_.tournaments();
    for (std::size_t row = 0; row < tournaments.size(); ++row) {
        // Rows without a cell at the moment are passed over. They read the stored count when
        // tableCellAtIndex fills them.
        if (engine::TableViewCell* cell = table->cellAtIndex(row)) {
            TournamentRows::updateTime(*cell, tournaments[row]);
        }
    }
}

// Sets a single shot rather than a repeating timer. The next wait starts after the answer was
// handled, so a slow server does not pile up requests.
void TournamentLayer::scheduleAutoLoad() {
    if (!connection_.isEntered()) {
        return;
    }
    scheduleOnce([this](float) { autoLoadTournament(); }, kRefreshSeconds, kRefreshKey);
}

void TournamentLayer::autoLoadTournament() {
    const ScreenConnection::SendResult sent =
        connection_.send(kEndpoints[Tournaments], {{"me", Server::getIDCode()}},
                         {.latestOnly = true}, [this](const ScreenConnection::Answer& answer) {
                             // An unreadable answer leaves the list on screen and its countdown
                             // running; the next attempt is scheduled in either case.
                             if (auto list = TournamentAnswerReader::readTournaments(
                                     answer, Server::getUserLevel())) {
                                 countdown_.replace(std::move(*list));
                                 refresh();
                             }
                             scheduleAutoLoad();
                         });
    // Without a sent request there is no answer to continue the cycle, so the next attempt has to
    // be scheduled here.
    if (sent != ScreenConnection::SendResult::Sent) {
        scheduleAutoLoad();
    }
}

void TournamentLayer::funcBtnTouchUpInside(engine::Ref* sender,
                                           engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // The tag carries the page number of the tab.
    const int tab = static_cast<engine::Node*>(sender)->getTag();
    if (tab == Introduction) {
        replaceBy(createInfo());
        return;
    }
    // The current page stays until the new layer exists; if the list fails, the message appears
    // over it and nothing is replaced.
    connection_.send(kEndpoints[tab], listParameters(), {.waitMask = true},
                     answerTo(tab, [this](TournamentLayer* layer) { replaceBy(layer); }));
}

void TournamentLayer::shareBtnTouchUpInside(engine::Ref* sender,
                                            engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    auto* button = static_cast<engine::Node*>(sender);
    const auto row = static_cast<std::size_t>(button->getTag());
    // The tag is checked against the list before use. A negative tag turns into a huge number in
    // the cast above and is refused too.
    if (row >= history_.size()) {
        return;
    }
    const History& entry = history_[row];
    CommonUtils::share(button->convertToWorldSpaceAR({}),
                       TournamentAwardText::shareMessage(entry.place, entry.prize), "", nullptr,
                       false);
}

void TournamentLayer::replaceBy(TournamentLayer* next) {
    engine::Node* parent = getParent();
    if (parent == nullptr || next == nullptr) {
        return;
    }
    // Removing the layer from its parent may drop the last reference to it. This one keeps the
    // object alive until the method returns, so callers must not touch members afterwards.
    const engine::RefPtr<TournamentLayer> keep(this);
    parent->addChild(next);
    removeFromParent();
}

void TournamentLayer::openGame(int gid) {
    GameScene::load(gid);
}
