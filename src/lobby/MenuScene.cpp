/*
 * Builds the lobby's nodes in init and keeps them in step with two sources: the player record,
 * whose events rebuild the bonus button and the theme cells, and the tournament poll, whose
 * answers replace the countdowns. The theme list asks the scene for its cells, and a cell's
 * picture carries the touch listener that opens the theme or names its unlock level. The bonus
 * button's tag holds the state refreshBonusButton decided, and a tap acts on that tag. onEnter
 * opens the connection before the first poll goes out, and onExit closes it again.
 */
#include "lobby/MenuScene.h"

#include <algorithm>
#include <memory>

#include "account/LoginScene.h"
#include "app/GameApplication.h"
#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"
#include "device/VideoAds.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/GameScene.h"
#include "game/Theme.h"
#include "lobby/BonusButtonContent.h"
#include "lobby/BonusButtonRules.h"
#include "net/AnswerEcho.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "rewards/InviteLayer.h"
#include "rewards/LotteryLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/VIPLayer.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"
#include "ui/OwedRecordLoad.h"

namespace {

constexpr const char* kThemeSheet = "texturemenutheme.plist";
constexpr const char* kTimeCoinsEffect = "timecoins";
constexpr const char* kGreyShader = "shader_grey.fsh";
constexpr float kDesignWidth = 1366.0f;
constexpr float kSideSectionWidth = 400.0f;
constexpr float kButtonHeight = 120.0f;
constexpr float kButtonY = 60.0f;
constexpr float kPressScale = 1.05f;
constexpr float kPressSeconds = 0.05f;
constexpr float kMessageSeconds = 1.0f;
constexpr float kLongMessageSeconds = 2.0f;
constexpr engine::Rect kBottomInsets{2.0f, 62.0f, 1.0f, 1.0f};
constexpr engine::Rect kBadgeInsets{37.0f, 33.0f, 1.0f, 2.0f};
constexpr engine::Size kBadgeSize{355.0f, 68.0f};
constexpr float kBadgeTopOffset = 24.0f;
constexpr float kBadgeDigitsRise = 12.0f;
constexpr int kDigitWidth = 25;
constexpr int kDigitHeight = 32;
constexpr engine::Vec2 kLockPosition{100.0f, 100.0f};

// The scroll offset of the theme list, kept between lobbies so the list reopens where it was.
engine::Vec2 savedOffset;

std::string localized(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// The badge's digits: the atlas draws the colon at the '/' slot.
std::string badgeText(long seconds) {
    std::string text = CommonUtils::formatTime(seconds, true);
    std::replace(text.begin(), text.end(), ':', '/');
    return text;
}

// Running actions are stopped first, otherwise a quick release would leave the press and the
// release scaling the same node at once. This ends other actions on the node too.
void scaleTo(engine::Node& node, float scale) {
    node.stopAllActions();
    node.runAction(engine::ScaleTo::create(kPressSeconds, scale));
}

}  // namespace

// Returns null when init fails, after deleting the half-built scene. On success the scene is
// autoreleased, so the caller must pass it on to something that retains it.
MenuScene* MenuScene::create() {
    auto* scene = new MenuScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MenuScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    // Must come before the sheet and the effect are loaded below, since it removes those same two.
    clearCache();
    LoginScene::clearCache();
    // The game's sheets and effects of the visit before go when the lobby comes back.
    GameScene::clearCache();
    // Loaded before the nodes are built, because they create their sprites by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kThemeSheet);
    AudioEngine::preloadEffect(kTimeCoinsEffect);
    // The themes are consecutive numbers, so the cell at index 0 shows kFirstTheme, index 1 the
    // next one, and so on.
    for (int theme = Theme::kFirstTheme; theme < Theme::kFirstTheme + Theme::kThemeCount; ++theme) {
        themes_.push_back(theme);
    }
    engine::Layer* host = createTopLayer();
    addChild(host);
    addThemeList(*host);
    addBottomBar(*host);
    listenToRecord();
    // The listeners react only to later events, so the first look of the button is drawn here from
    // the record as it stands.
    refreshBonusButton();
    return true;
}

engine::Layer* MenuScene::createTopLayer() {
    return CommonTopLayer::create(CTLParentMenu, true);
}

void MenuScene::addThemeList(engine::Layer& host) {
    // The list gets the height left between the two bars and is placed on top of the bottom bar.
    const engine::Size size{getContentSize().width,
                            getContentSize().height - (kTopBarHeight + kBottomBarHeight)};
    tableView_ = engine::TableView::create(this, size);
    tableView_->setName(kThemeListName);
    tableView_->getContainer()->setName(kThemeContainerName);
    // The container sits in the table's clipping node; named, so a theme has a path of names.
    tableView_->getContainer()->getParent()->setName(kThemeClipName);
    tableView_->setDirection(engine::ScrollView::Direction::Horizontal);
    tableView_->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    tableView_->setPosition(0.0f, kBottomBarHeight);
    host.addChild(tableView_);
    // Asks this scene for the number, size and content of the cells, so themes_ has to be filled
    // before.
    tableView_->reloadData();
}

void MenuScene::addBottomBar(engine::Layer& host) {
    const float width = getContentSize().width;
    // The side sections keep their share of the width: 400 of 1366, which is about 300 on a screen
    // 1024 wide. The middle section takes the rest, 566 at the design width.
    const float side = width * kSideSectionWidth / kDesignWidth;
    engine::NineSliceSprite* bar =
        engine::NineSliceSprite::createWithSpriteFrameName("home-bottom-bg.png", kBottomInsets);
    // Without the background frame a plain node stands in, so the buttons still have a parent and
    // a place.
    engine::Node* barNode =
        bar != nullptr ? static_cast<engine::Node*>(bar) : engine::Node::create();
    barNode->setName(kBottomBarName);
    barNode->setContentSize({width, kBottomBarHeight});
    barNode->setAnchorPoint({0.5f, 0.5f});
    barNode->setPosition(width / 2.0f, kBottomBarHeight / 2.0f);
    host.addChild(barNode);
    for (const float x : {side, width - side}) {
        if (engine::Sprite* line =
                engine::Sprite::createWithSpriteFrameName("home-bottom-line.png")) {
            line->setPosition(x, kButtonY);
            barNode->addChild(line);
        }
    }
    const char* tourPicture =
        LocalLanguage::isChinese() ? "home-bottom-tour-cn.png" : "home-bottom-tour-en.png";
    addBottomButton(*barNode, kTournamentButtonName, {side, kButtonHeight}, {side / 2.0f, kButtonY},
                    tourPicture, "bottom-click-l.png", &MenuScene::tournamentBtnTouchUpInside);
    // Both square buttons share the right section. With a side of 400 at width 1366, their centres
    // are 275 and 125 from the right edge, at 1091 and 1241, which leaves a gap of 30 between the
    // two 120 wide buttons.
    addBottomButton(*barNode, kRankButtonName, {kButtonHeight, kButtonHeight},
                    {width - side * 33.0f / 48.0f, kButtonY}, "home-bottom-rank.png",
                    "bottom-click-s.png", &MenuScene::rankBtnTouchUpInside);
    addBottomButton(*barNode, kInviteButtonName, {kButtonHeight, kButtonHeight},
                    {width - side * 15.0f / 48.0f, kButtonY}, "home-bottom-invite.png",
                    "bottom-click-s.png", &MenuScene::inviteBtnTouchUpInside);
    // Created without a picture: refreshBonusButton fills in the content, which changes with the
    // state.
    bonusButton_ = addBottomButton(*barNode, kBonusButtonName, {width - 2.0f * side, kButtonHeight},
                                   {width / 2.0f, kButtonY}, nullptr, "bottom-click-l.png",
                                   &MenuScene::bonusBtnTouchUpInside);
    // Gives the tag a valid state until refreshBonusButton writes the decided one.
    bonusButton_->setTag(static_cast<int>(BonusButtonState::Waiting));
}

// Creates a button that shows a mask while it is pressed and calls `handler` on a release inside
// it. A null or unknown picture leaves the button empty but working. The bar owns the button; the
// returned pointer is only for later access.
engine::PushButton* MenuScene::addBottomButton(
    engine::Node& bar, const char* name, const engine::Size& size, const engine::Vec2& centre,
    const char* picture, const char* pressedFrame,
    void (MenuScene::*handler)(engine::Ref*, engine::Control::EventType)) {
    engine::PushButton* button = engine::PushButton::create();
    button->setName(name);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    button->setContentSize(size);
    button->setPosition(centre);
    if (picture != nullptr) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture)) {
            sprite->setPosition(size.width / 2.0f, size.height / 2.0f);
            button->addChild(sprite);
        }
    }
    using Event = engine::Control::EventType;
    // The event type is a scoped enum without an or operator here, so the four events are joined
    // as integers into one mask for a single callback.
    const auto events = static_cast<Event>(static_cast<std::uint32_t>(Event::TouchDown) |
                                           static_cast<std::uint32_t>(Event::TouchCancel) |
                                           static_cast<std::uint32_t>(Event::TouchUpOutside) |
                                           static_cast<std::uint32_t>(Event::TouchUpInside));
    // The callback outlives this call, so it keeps its own copy of the frame name.
    const std::string pressed = pressedFrame;
    button->addTargetWithActionForControlEvents(
        this,
        [this, handler, pressed](engine::Control* sender, Event event) {
            if (event == Event::TouchDown) {
                if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName(pressed)) {
                    mask->setName(kMaskSpriteName);
                    mask->setPosition(sender->getContentSize().width / 2.0f,
                                      sender->getContentSize().height / 2.0f);
                    sender->addChild(mask);
                }
                return;
            }
            // The three remaining events each end the press, so the mask goes in each case. It can
            // be missing already, when its frame was not found or a refresh of the bonus button
            // cleared the children during the press.
            if (engine::Node* mask = sender->getChildByName(kMaskSpriteName)) {
                mask->removeFromParent();
            }
            // A release outside or a cancelled touch ends above without a click or an action.
            if (event == Event::TouchUpInside) {
                CommonUtils::playClickSound();
                (this->*handler)(sender, event);
            }
        },
        events);
    bar.addChild(button);
    return button;
}

// The listeners are bound to this scene as their node and go with it, which is what lets two of
// them capture `this`.
void MenuScene::listenToRecord() {
    engine::EventDispatcher& events = engine::Director::getInstance()->getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(RecordEvents::kInfoLoad,
                                            [this](engine::EventCustom&) { refreshBonusButton(); }),
        this);
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(RecordEvents::kExpChange,
                                            [this](engine::EventCustom& event) {
                                                // Other payloads leave the cells alone. The rebuild
                                                // compares the themes with the current user level
                                                // again, so a lock can give way to an open theme.
                                                if (event.getPayload() == "2") {
                                                    refresh();
                                                }
                                            }),
        this);
    // Coming back to the foreground asks for the record anew; the views follow through its events,
    // so nothing is redrawn here.
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(GameApplication::kForegroundEvent,
                                            [](engine::EventCustom&) { loadinfo(); }),
        this);
}

void MenuScene::onEnter() {
    engine::Scene::onEnter();
    // Has to precede autoLoadTournament, which sends through this connection.
    connection_.enter();
    loadinfo();
    autoLoadTournament();
    // One tick a second moves the countdowns of the whole list; the badge labels only read them.
    schedule([this](float) { tickBadges(); }, 1.0f, kBadgeKey);
    // The offset comes from the lobby before this one and is clamped on the way, so it need not
    // fit the present list size.
    mTableViewScrollTo(savedOffset);
    VideoAds::load();
}

void MenuScene::onExitTransitionDidStart() {
    VideoAds::setDelegate(nullptr);
    if (tableView_ != nullptr) {
        // The next lobby is a new object, so the offset is stored outside the scene before this
        // one goes.
        savedOffset = tableView_->getContentOffset();
    }
    engine::Scene::onExitTransitionDidStart();
}

void MenuScene::onExit() {
    connection_.leave();
    engine::Scene::onExit();
}

void MenuScene::loadinfo() {
    Server::loadInfo({}, true);
}

// Uses no scene state, so it can run without a lobby, and init can call it before anything is
// built.
void MenuScene::clearCache() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kThemeSheet);
    AudioEngine::unloadEffect(kTimeCoinsEffect);
}

std::string MenuScene::themeNodeName(int theme) {
    return "Theme" + std::to_string(theme);
}

// Joins the names given in addThemeList and tableCellAtIndex. Changing a name there without
// changing it here breaks the path.
std::string MenuScene::themeCellPath(int theme) {
    return std::string(kThemeClipName) + "/" + kThemeContainerName + "/Cell" +
           std::to_string(theme) + "/" + themeNodeName(theme);
}

void MenuScene::openTheme(int theme) {
    GameScene::load(theme);
}

void MenuScene::refresh() {
    if (tableView_ == nullptr) {
        return;
    }
    // Read before the reload, which may move the container. The cells are built anew, and with
    // them the badges, locks and touch listeners.
    const engine::Vec2 offset = tableView_->getContentOffset();
    tableView_->reloadData();
    mTableViewScrollTo(offset);
}

void MenuScene::mTableViewScrollTo(const engine::Vec2& offset) {
    if (tableView_ == nullptr) {
        return;
    }
    // Clamps both axes to the range the table allows. With low.x at -914 and high.x at 0, an
    // offset of -1000 becomes -914 and one of 50 becomes 0. Should low exceed high, low wins,
    // because the outer max is applied last.
    const engine::Vec2 low = tableView_->minContainerOffset();
    const engine::Vec2 high = tableView_->maxContainerOffset();
    tableView_->setContentOffset(
        {std::max(low.x, std::min(offset.x, high.x)), std::max(low.y, std::min(offset.y, high.y))},
        false);
}

std::size_t MenuScene::numberOfCellsInTableView(engine::TableView*) {
    return themes_.size();
}

engine::Size MenuScene::cellSizeForTable(engine::TableView* table) {
    return {kCellWidth, table->getViewSize().height};
}

engine::TableViewCell* MenuScene::tableCellAtIndex(engine::TableView* table, std::size_t idx) {
    // A reused cell still holds the picture of the theme it showed before. Removing the children
    // also removes that picture's touch listener, and the cell gets its new name below.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        cell->removeAllChildren();
    } else {
        cell = engine::TableViewCell::create();
    }
    const int theme = themes_.at(idx);
    cell->setName("Cell" + std::to_string(theme));
    engine::Sprite* picture = Theme::getSpriteForMenuList(theme);
    // A theme without a picture still gives a named cell, but an empty one that takes no touches.
    if (picture == nullptr) {
        return cell;
    }
    picture->setName(themeNodeName(theme));
    picture->setPosition(kCellWidth / 2.0f, table->getViewSize().height / 2.0f);
    cell->addChild(picture);
    if (Theme::isOpened(theme, Server::getUserLevel())) {
        // Tests whether a countdown exists, not whether it is above 0. A locked theme gets no
        // badge even while its tournament runs.
        if (countdowns_.secondsLeft(theme)) {
            addBadge(*picture, theme);
        }
        addOpenListener(*picture, theme);
    } else {
        addLockedListener(*picture, theme);
    }
    return cell;
}

void MenuScene::addBadge(engine::Sprite& picture, int theme) {
    engine::NineSliceSprite* badge =
        engine::NineSliceSprite::createWithSpriteFrameName("home-theme-play.png", kBadgeInsets);
    if (badge == nullptr) {
        return;
    }
    badge->setName(kBadgeName);
    badge->setContentSize(kBadgeSize);
    // Anchored at its top edge, so the badge hangs 24 below the top of the picture.
    badge->setAnchorPoint({0.5f, 1.0f});
    badge->setPosition(picture.getContentSize().width / 2.0f,
                       picture.getContentSize().height - kBadgeTopOffset);
    picture.addChild(badge);
    const char* title =
        LocalLanguage::isChinese() ? "home-theme-play-cn.png" : "home-theme-play-en.png";
    if (engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName(title)) {
        // Centred on the badge's upper edge, so half of the caption stands out above it.
        caption->setPosition(kBadgeSize.width / 2.0f, kBadgeSize.height);
        badge->addChild(caption);
    }
    // The tile size is given in texture pixels, hence the scale: at a factor of 2 the 25 by 32
    // digits are cut as 50 by 64. The atlas starts at '/', the character just before '0', so slot
    // 0 is the colon and slots 1 to 10 are the digits.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    engine::CharMapLabel* digits = engine::CharMapLabel::create(
        badgeText(countdowns_.secondsLeft(theme).value_or(0)), "home-theme-play-digit.png",
        static_cast<int>(kDigitWidth * scale), static_cast<int>(kDigitHeight * scale), '/');
    if (digits == nullptr) {
        return;
    }
    digits->setName(kBadgeDigitsName);
    // Half the height plus 12: digits 32 high are placed at y 28, with their lower edge 12 above
    // the badge's.
    digits->setPosition(kBadgeSize.width / 2.0f,
                        digits->getContentSize().height / 2.0f + kBadgeDigitsRise);
    badge->addChild(digits);
    // The seconds are counted down in the countdowns (tickBadges); the label shows them.
    digits->schedule(
        [this, digits, theme](float) {
            // The timer belongs to the label and ends with it, so the captured pointer stays
            // valid. Once the countdown is gone the last text stays until a refresh removes the
            // badge.
            if (const std::optional<long> left = countdowns_.secondsLeft(theme)) {
                digits->setString(badgeText(*left));
            }
        },
        1.0f, kBadgeKey);
}

void MenuScene::tickBadges() {
    // The cells are rebuilt only when tick hands something back; in other seconds the labels
    // follow on their own.
    if (!countdowns_.tick().empty()) {
        refresh();
    }
}

bool MenuScene::touchesTheme(const engine::Sprite& picture, const engine::Vec2& location) const {
    // Measured in the picture's own space, so the hit area grows and shrinks with the press scale.
    // The edges count as inside.
    const engine::Vec2 local = picture.convertToNodeSpace(location);
    const engine::Size& size = picture.getContentSize();
    const bool inside =
        local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height;
    // A picture scrolled partly out of the list keeps its full rectangle, so the list's visible
    // area is checked too. Otherwise a tap on a bar could hit a theme behind it.
    return inside && tableView_ != nullptr && tableView_->isInView(location);
}

void MenuScene::addOpenListener(engine::Sprite& picture, int theme) {
    engine::Sprite* sprite = &picture;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setOnTouchBegan([this, sprite](engine::Touch& touch, engine::EventTouch&) {
        // Returning false leaves the touch to other listeners, and this one gets no further calls
        // for it.
        if (!touchesTheme(*sprite, touch.getLocation())) {
            return false;
        }
        scaleTo(*sprite, kPressScale);
        return true;
    });
    listener->setOnTouchMoved([sprite](engine::Touch& touch, engine::EventTouch&) {
        // A moving finger means scrolling, so the picture shrinks back at once. The scale test
        // avoids starting new actions when it already has its normal size.
        if (touch.getDelta() != engine::Vec2{} && sprite->getScale() != 1.0f) {
            scaleTo(*sprite, 1.0f);
        }
    });
    listener->setOnTouchCancelled(
        [sprite](engine::Touch&, engine::EventTouch&) { scaleTo(*sprite, 1.0f); });
    listener->setOnTouchEnded([this, sprite, theme](engine::Touch& touch, engine::EventTouch&) {
        scaleTo(*sprite, 1.0f);
        // A drag that scrolled the list is not a tap, even if it ends on the same picture.
        // tableView_ needs no null check, since the touch was only accepted with a list present.
        if (tableView_->isTouchMoved() || !touchesTheme(*sprite, touch.getLocation())) {
            return;
        }
        CommonUtils::playClickSound();
        openTheme(theme);
    });
    // Bound to the picture, so the listener disappears with it when the cell is cleared and the
    // captured pointer is not used afterwards.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, sprite);
}

void MenuScene::addLockedListener(engine::Sprite& picture, int theme) {
    if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("home-theme-lock.png")) {
        lock->setPosition(kLockPosition);
        picture.addChild(lock);
    }
    // If the shader cannot be had, the picture keeps its colours and only the lock marks the
    // theme.
    if (engine::ShaderProgram* grey =
            engine::ShaderCache::getInstance()->getFragmentFileProgram(kGreyShader)) {
        picture.setShaderProgram(grey);
    }
    engine::Sprite* sprite = &picture;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Claims the touch without scaling the picture, so a locked theme does not look pressed.
    listener->setOnTouchBegan([this, sprite](engine::Touch& touch, engine::EventTouch&) {
        return touchesTheme(*sprite, touch.getLocation());
    });
    listener->setOnTouchEnded([this, sprite, theme](engine::Touch& touch, engine::EventTouch&) {
        if (tableView_->isTouchMoved() || !touchesTheme(*sprite, touch.getLocation())) {
            return;
        }
        CommonUtils::playClickSound();
        // Tells the level that unlocks the theme, put into the localized text, instead of opening
        // it.
        CommonUtils::showMsg(LocalizedFormat::format("ThemeLocked", {Theme::unlockLv(theme)}),
                             kLongMessageSeconds, {});
    });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, sprite);
}

void MenuScene::tournamentBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    TournamentLayer::open();
}

void MenuScene::rankBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    RankLayer::open();
}

void MenuScene::inviteBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    InviteLayer::load();
}

// Raises the record event without loading anything. The scene's own listener then rebuilds the
// bonus button from the record in memory. Being static, it can be passed on as a plain callback.
void MenuScene::dispatchInfoLoad() {
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        RecordEvents::kInfoLoad);
}

void MenuScene::bonusBtnTouchUpInside(engine::Ref*, engine::Control::EventType) {
    // The tag was written together with the visible content, so the tap does what the button
    // shows, even if the record has changed since.
    switch (static_cast<BonusButtonState>(bonusButton_->getTag())) {
        case BonusButtonState::Waiting:
            // The value is compared as text. With "0" the message gets a callback that opens the
            // VIP layer; other values only get a shorter message.
            if (Server::getVIPInfo() == "0") {
                CommonUtils::showMsg(localized("GetTimeSpeedUp"), kLongMessageSeconds,
                                     [] { VIPLayer::load(); });
            } else {
                CommonUtils::showMsg(localized("TimeSpeedUp"), kMessageSeconds, {});
            }
            break;
        case BonusButtonState::Daily:
            // The layer goes on top of the running scene, and without one nothing opens.
            if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
                scene->addChild(ShopLayer::create());
            }
            break;
        case BonusButtonState::Video:
            // Without a ready video the tap has no effect beyond the click sound.
            if (VideoAds::isReady()) {
                VideoAds::show();
            }
            break;
        case BonusButtonState::Spin:
            if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
                scene->addChild(LotteryLayer::create(0));
            }
            break;
        case BonusButtonState::TimeBonus:
            collectTimeBonus();
            break;
    }
}

void MenuScene::collectTimeBonus() {
    // Kept for the whole request: the same id code and time go out as parameters and are compared
    // with the answer when it arrives.
    const AnswerEcho::Sent sent = AnswerEcho::now();
    connection_.send("timebonus", {{"me", sent.idCode}, {"lt", std::to_string(sent.lt)}},
                     {.waitMask = true}, [this, sent](const ScreenConnection::Answer& answer) {
                         const std::int64_t now = engine::UnixClock::current().nowSeconds();
                         // A missing answer and one that does not match the request are treated
                         // alike. The button has not been touched yet, so the player can tap
                         // again.
                         if (!answer || !AnswerEcho::matches(*answer, sent, now)) {
                             CommonUtils::showMsg(localized("LoadInfoFailed"), kMessageSeconds, {});
                             return;
                         }
                         timeBonusCollected();
                     });
}

void MenuScene::timeBonusCollected() {
    // Blocks a second collection while the animation runs; both paths below enable the button
    // again.
    bonusButton_->setEnabled(false);
    bonusButton_->removeAllChildren();
    AudioEngine::playEffect(kTimeCoinsEffect, 1.0f, false);
    // A local copy, so the callback captures the button and not the scene.
    engine::PushButton* button = bonusButton_;
    // The collected coins reach the record also when the lobby goes during the animation.
    const std::shared_ptr<OwedRecordLoad> reload = OwedRecordLoad::create();
    const bool playing = BonusButtonContent::playCollect(*button, [button, reload] {
        button->setEnabled(true);
        // The position is relative to the bar, so the bar converts it to world coordinates. The
        // coins start 311.5 above the button's centre, and the record is reloaded through the
        // package's callback.
        const engine::Vec2 from = button->getParent()->convertToWorldSpace(button->getPosition()) +
                                  engine::Vec2{0.0f, kCoinPackageRise};
        CoinPackage::getInstance()->put(from, [reload] { reload->run({}); });
    });
    // When the animation does not start, its callback cannot be relied on, so the button is
    // enabled and the record reloaded right away, without flying coins.
    if (!playing) {
        button->setEnabled(true);
        reload->run({});
    }
}

void MenuScene::refreshBonusButton() {
    if (bonusButton_ == nullptr) {
        return;
    }
    // The content is rebuilt from nothing on each call, so views of different states never
    // overlap.
    bonusButton_->removeAllChildren();
    // A refresh during the collect animation removes it, and with it the enabling last frame.
    bonusButton_->setEnabled(true);
    const BonusButtonFacts facts = BonusButtonRules::readRecord();
    const BonusButtonDecision decision = BonusButtonRules::decide(facts);
    // Stored before the content is chosen, so bonusBtnTouchUpInside finds the matching state in
    // each of the three cases below.
    bonusButton_->setTag(static_cast<int>(decision.state));
    // Without a server time no countdown can be worked out. The waiting view gets a callback that
    // raises the record event once the time is known, which leads back into this method and past
    // this case.
    if (facts.serverTime <= 0) {
        BonusButtonContent::showWaiting(*bonusButton_, [] {
            if (Server::getServerTime() > 0) {
                dispatchInfoLoad();
            }
        });
    } else if (decision.countingDown) {
        // Receives dispatchInfoLoad as its callback, so the countdown can bring about a new
        // decision here.
        BonusButtonContent::showCountdown(*bonusButton_, decision, facts.freeCoinCount,
                                          &MenuScene::dispatchInfoLoad);
    } else {
        BonusButtonContent::showOffer(*bonusButton_, decision.state);
    }
}

// Sends one request and plans the next from its answer, so a slow answer delays the following poll
// instead of overlapping it.
void MenuScene::autoLoadTournament() {
    connection_.send("loadTournament", {{"me", Server::getIDCode()}},
                     {.exemptFromChecks = true, .latestOnly = true},
                     [this](const ScreenConnection::Answer& answer) {
                         // An answer without readable seconds keeps the countdowns and cells as
                         // they are.
                         if (std::optional<TournamentCountdowns::Seconds> seconds =
                                 TournamentCountdowns::read(answer)) {
                             // Replaced before the refresh, because the cells decide on their
                             // badges from the countdowns.
                             countdowns_.replace(std::move(*seconds));
                             refresh();
                         }
                         // Outside the test above, so polling goes on after a failed answer too,
                         // 10 seconds after it came in.
                         scheduleOnce([this](float) { autoLoadTournament(); }, kPollSeconds,
                                      kPollKey);
                     });
}
