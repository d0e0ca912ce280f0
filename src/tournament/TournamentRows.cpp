/*
 * Fills the cells of the two list pages with one dark box per column and puts the contents into
 * the boxes. Boxes, time bar and time text carry names, by which later steps find them again, so
 * updateTime can change a row's time without rebuilding it. On the tournaments page each box
 * listens for taps itself, and the row is marked by a mask while it is pressed. The history page
 * has a share button instead, whose tag carries the row.
 */
#include "tournament/TournamentRows.h"

#include <cstdio>
#include <string>

#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/Theme.h"
#include "tournament/TournamentCountdown.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color4B kBoxColour{30, 30, 30, 255};
// Two points less than the cell, which leaves a thin line between the rows, like the gap between
// the columns.
constexpr float kBoxHeight = TournamentRows::kCellHeight - 2.0f;
constexpr float kTextSize = 36.0f;
constexpr float kTimeTextSize = 30.0f;
constexpr engine::Size kTimeBarSize{200.0f, 50.0f};
constexpr engine::Rect kTimeBarInsets{2.0f, 24.0f, 1.0f, 2.0f};
constexpr engine::Rect kClickInsets{2.0f, 33.0f, 1.0f, 1.0f};
constexpr engine::Rect kShareInsets{32.0f, 29.0f, 1.0f, 2.0f};
constexpr engine::Size kShareSize{150.0f, 60.0f};
constexpr engine::Color3B kShareOutline{0, 77, 153};
// The later columns differ by page: the third holds players or place, the fourth time left or
// date, and the fifth exists in the history alone.
enum Column : std::size_t { ThemeColumn = 0, Prize = 1, Third = 2, Fourth = 3, Fifth = 4 };

std::string regularFont() {
    return CommonUtils::getSystemFont(false, SystemFontWeight::Regular);
}

engine::Label* label(const std::string& text, float size) {
    return engine::Label::createWithSystemFont(text, regularFont(), size);
}

// Used both to name a box and to look it up, so the two agree on the name for an index.
std::string boxName(std::size_t index) {
    char name[16];
    std::snprintf(name, sizeof name, TournamentRows::kBoxName, index);
    return name;
}

engine::Vec2 centreOf(const engine::Node& node) {
    return {node.getContentSize().width / 2.0f, node.getContentSize().height / 2.0f};
}

bool contains(const engine::Node& node, const engine::Vec2& worldPoint) {
    // Compared in the node's own coordinates, so the test holds wherever the list is scrolled. The
    // edges count as inside.
    const engine::Vec2 local = node.convertToNodeSpace(worldPoint);
    const engine::Size& size = node.getContentSize();
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height;
}

// Picks the bar's picture by the time left: 30 of 300 seconds is 10 percent and already low, 31 is
// not. The result can be null, which the callers check.
engine::SpriteFrame* timeFrame(const Tournament& tournament) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        TournamentCountdown::isLowTime(tournament) ? TournamentRows::kLowTimeFrame
                                                   : TournamentRows::kTimeFrame);
}

}  // namespace

void TournamentRows::fillTournament(engine::TableViewCell& cell, const Tournament& tournament,
                                    const TournamentColumns& columns, engine::TableView& table,
                                    const OpenGame& openGame) {
    // The boxes have to exist before the lines below dereference them by index, so the columns
    // must have at least four widths, as forTournaments gives.
    for (std::size_t index = 0; index < columns.widths.size(); ++index) {
        engine::Node* column = addBox(cell, columns, index);
        listenForTaps(cell, *column, table, tournament.gid, openGame);
    }
    addThemePicture(*box(cell, ThemeColumn), tournament.gid);
    addIconAndLabel(*box(cell, Prize), "common-coin-s.png", tournament.prize,
                    columns.prizeGroupWidth);
    addIconAndLabel(*box(cell, Third), "window-tour-players.png", tournament.players,
                    columns.playersGroupWidth);
    addTimeBar(*box(cell, Fourth), tournament);
}

// Changes the bar and the text that addTimeBar made, found by their names. A cell without them is
// left as it is.
void TournamentRows::updateTime(engine::TableViewCell& cell, const Tournament& tournament) {
    engine::Node* column = box(cell, Fourth);
    if (column == nullptr) {
        return;
    }
    if (auto* bar = dynamic_cast<engine::ProgressTimer*>(column->getChildByName(kTimeBarName))) {
        bar->setPercentage(TournamentCountdown::percent(tournament));
        // Chosen anew each time, because the countdown can cross the low-time limit between two
        // calls.
        if (engine::SpriteFrame* frame = timeFrame(tournament)) {
            bar->getSprite()->setSpriteFrame(frame);
            bar->setSprite(bar->getSprite());
        }
    }
    if (auto* text = dynamic_cast<engine::Label*>(column->getChildByName(kTimeLabelName))) {
        text->setString(CommonUtils::formatTime(tournament.count, true));
    }
}

void TournamentRows::fillHistory(engine::TableViewCell& cell, const History& history, int row,
                                 const TournamentColumns& columns, const Share& share) {
    // Five widths are needed here, since the share box is read as the fifth column below.
    for (std::size_t index = 0; index < columns.widths.size(); ++index) {
        addBox(cell, columns, index);
    }
    addThemePicture(*box(cell, ThemeColumn), history.gid);
    addIconAndLabel(*box(cell, Prize), "common-coin-s.png", history.prize, columns.prizeGroupWidth);

    engine::Node* placeBox = box(cell, Third);
    engine::Label* place = label(history.place, kTextSize);
    // Children are placed in the box's own coordinates, so the column's position in the row does
    // not matter.
    place->setPosition(centreOf(*placeBox));
    placeBox->addChild(place);

    engine::Node* dateBox = box(cell, Fourth);
    engine::Label* date = label(CommonUtils::toSystemDate(history.date), kTimeTextSize);
    date->setHorizontalAlignment(engine::TextHAlignment::Center);
    date->setPosition(centreOf(*dateBox));
    dateBox->addChild(date);

    engine::Node* shareBox = box(cell, Fifth);
    engine::Label* title = label(LocalLanguage::getInstance()->localizedString("Share"), 24.0f);
    title->enableOutline(engine::Color4B(kShareOutline, 255), 2.0f);
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrameName("common-btn-blues.png", kShareInsets);
    engine::PushButton* button = engine::PushButton::create(title, background);
    button->setName(kShareName);
    button->setPreferredSize(kShareSize);
    // Must be the index in the history list, because the share handler uses it to look up the
    // entry.
    button->setTag(row);
    button->setPosition(centreOf(*shareBox));
    button->addTargetWithActionForControlEvents(
        shareBox,
        [share](engine::Control* sender, engine::Control::EventType) {
            share(*static_cast<engine::PushButton*>(sender));
        },
        engine::Control::EventType::TouchUpInside);
    shareBox->addChild(button);
}

engine::Node* TournamentRows::box(const engine::TableViewCell& cell, std::size_t index) {
    return cell.getChildByName(boxName(index));
}

engine::Node* TournamentRows::addBox(engine::TableViewCell& cell, const TournamentColumns& columns,
                                     std::size_t index) {
    // The index is not checked here; callers stay below the number of widths.
    engine::LayerColor* column =
        engine::LayerColor::create(kBoxColour, columns.widths[index], kBoxHeight);
    column->setName(boxName(index));
    column->setPosition(columns.leftOf(index), 0.0f);
    cell.addChild(column);
    return column;
}

void TournamentRows::addThemePicture(engine::Node& box, int gid) {
    if (engine::Sprite* picture = Theme::getSpriteForTournamentList(gid)) {
        picture->setPosition(centreOf(box));
        box.addChild(picture);
    }
}

// Starts icon and text at a fixed left edge instead of centring each pair, so the values of
// different rows line up whatever their length. In a box of 450 with a group of 315 the icon's
// middle is at 225 - 157.5 - 5 = 62.5; with an icon 40 wide the text begins at 62.5 + 20 + 10 =
// 92.5.
void TournamentRows::addIconAndLabel(engine::Node& box, const char* icon, const std::string& text,
                                     float groupWidth) {
    const engine::Vec2 centre = centreOf(box);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon);
    const float iconX = centre.x - groupWidth / 2.0f - 5.0f;
    float iconWidth = 0.0f;
    if (picture != nullptr) {
        picture->setPosition(iconX, centre.y);
        iconWidth = picture->getContentSize().width;
        box.addChild(picture);
    }
    engine::Label* value = label(text, kTextSize);
    // The label is placed by its middle, hence half its own width. Without an icon its width
    // counts as 0 and the text moves left by half an icon.
    value->setPosition(iconX + iconWidth / 2.0f + value->getContentSize().width / 2.0f + 10.0f,
                       centre.y);
    box.addChild(value);
}

// Adds background, bar and time in this order, so that the text lies on top. A missing picture
// leaves out its own part and the time is still shown.
void TournamentRows::addTimeBar(engine::Node& box, const Tournament& tournament) {
    const engine::Vec2 centre = centreOf(box);
    engine::NineSliceSprite* background = engine::NineSliceSprite::createWithSpriteFrameName(
        "window-tour-timebg.png", kTimeBarInsets);
    if (background != nullptr) {
        background->setPreferredSize(kTimeBarSize);
        background->setPosition(centre);
        box.addChild(background);
    }
    if (engine::SpriteFrame* frame = timeFrame(tournament)) {
        engine::ProgressTimer* bar =
            engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrame(frame));
        bar->setName(kTimeBarName);
        bar->setType(engine::ProgressTimer::Type::Bar);
        // Anchors the fill at the left edge and lets the width alone change, so the bar shrinks
        // towards the left as time runs out.
        bar->setMidpoint({0.0f, 0.5f});
        bar->setBarChangeRate({1.0f, 0.0f});
        bar->setPercentage(TournamentCountdown::percent(tournament));
        bar->setPosition(centre);
        box.addChild(bar);
    }
    engine::Label* time = label(CommonUtils::formatTime(tournament.count, true), kTimeTextSize);
    time->setName(kTimeLabelName);
    time->setPosition(centre);
    box.addChild(time);
}

// Makes a box open its theme's game when tapped. The game id and the callback are copied into the
// listener; the cell, box and table are held as plain pointers and must outlive it.
void TournamentRows::listenForTaps(engine::TableViewCell& cell, engine::Node& box,
                                   engine::TableView& table, int gid, const OpenGame& openGame) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // The table has to receive the same touches, otherwise the list could not be scrolled by
    // dragging on a row.
    listener->setSwallowTouches(false);
    engine::TableViewCell* row = &cell;
    engine::Node* column = &box;
    engine::TableView* list = &table;
    listener->setOnTouchBegan([row, column, list](engine::Touch& touch, engine::EventTouch&) {
        const engine::Vec2 point = touch.getLocation();
        // A row scrolled partly out of the table still has its full box, so the point must also
        // lie in the visible part. Returning false gives up the rest of this touch.
        if (!contains(*column, point) || !list->isInView(point)) {
            return false;
        }
        // A second finger on the same row finds the mask already there and adds no other. The mask
        // covers the whole row, though one column was touched.
        if (row->getChildByName(kMaskName) == nullptr) {
            if (engine::NineSliceSprite* mask = engine::NineSliceSprite::createWithSpriteFrameName(
                    "window-tour-click.png", kClickInsets)) {
                mask->setName(kMaskName);
                mask->setPreferredSize(row->getContentSize());
                mask->setPosition(centreOf(*row));
                mask->setGlobalZOrder(1.0f);
                row->addChild(mask);
            }
        }
        return true;
    });
    listener->setOnTouchCancelled(
        [row](engine::Touch&, engine::EventTouch&) { row->removeChildByName(kMaskName); });
    listener->setOnTouchEnded(
        [row, column, list, gid, openGame](engine::Touch& touch, engine::EventTouch&) {
            // Removed before the checks, so the mark also disappears when the touch turns out not
            // to be a tap.
            row->removeChildByName(kMaskName);
            // Scrolling the list or lifting the finger outside the column where it went down does
            // not open the game.
            if (list->isTouchMoved() || !contains(*column, touch.getLocation())) {
                return;
            }
            CommonUtils::playClickSound();
            openGame(gid);
        });
    // Tied to the box, so the listener takes its priority from the box's place in the scene.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, &box);
}
