/*
 * Builds the popup from the top down: the header hands back the picture's centre and size, the
 * separator is placed from that, and the rows share the height left above the bottom margin. A
 * row's index, not its place, decides its control and what a tap does. The two switches write to
 * the stored settings through CommonUtils and Server, while the arrow rows act through one
 * dispatcher. The layer keeps no copy of those settings, so a newly built one shows the stored
 * values. Opening another popup replaces this layer, so it comes last in a handler.
 */
#include "account/SettingLayer.h"

#include <cmath>

#include "account/AccountWidgets.h"
#include "account/ClearCacheLayer.h"
#include "account/LogoutLayer.h"
#include "account/RedeemLayer.h"
#include "account/SettingRow.h"
#include "device/AudioEngine.h"
#include "device/LocalizedFormat.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "ui/CommonUtils.h"
#include "ui/LumoControlSwitch.h"

namespace {

constexpr float kMargin = 32.0f;
constexpr float kPictureTop = 128.0f;
constexpr float kNameGap = 15.0f;
constexpr float kNameWidth = 450.0f;
constexpr float kNameSize = 25.0f;
constexpr engine::Color4B kNameColour{255, 215, 0, 255};
constexpr float kKindSize = 22.0f;
constexpr engine::Color4B kKindColour{153, 153, 153, 255};
constexpr float kButtonWidth = 150.0f;
constexpr float kButtonHeight = 60.0f;
constexpr float kButtonGap = 20.0f;
constexpr const char* kSeparatorFrame = "window-line-w.png";
constexpr engine::Rect kSeparatorInsets{124.0f, 1.0f, 2.0f, 1.0f};
constexpr engine::Size kSeparatorSize{888.0f, 2.0f};
constexpr float kSeparatorGap = 20.0f;
constexpr float kRowsGap = 10.0f;
// The rows' inset from the window's sides.
constexpr float kRowInset = 2.0f;
constexpr const char* kSwitchOnFrame = "window-option-switch-on.png";
constexpr const char* kSwitchOffFrame = "window-option-switch-off.png";
constexpr const char* kSwitchThumbFrame = "window-option-switch.png";
constexpr engine::Rect kSwitchInsets{29.0f, 27.0f, 2.0f, 2.0f};
constexpr engine::Size kSwitchSize{150.0f, 56.0f};
constexpr const char* kArrowFrame = "window-option-arrow.png";
constexpr float kArrowMargin = 35.0f;

engine::NineSliceSprite* switchTrack(const char* frame) {
    engine::NineSliceSprite* track =
        engine::NineSliceSprite::createWithSpriteFrameName(frame, kSwitchInsets);
    if (track != nullptr) {
        track->setPreferredSize(kSwitchSize);
    }
    return track;
}

// Reads the state from the sender itself; a null sender or one of another class counts as off.
bool isOn(engine::Ref* sender) {
    const auto* control = dynamic_cast<LumoControlSwitch*>(sender);
    return control != nullptr && control->isOn();
}

}  // namespace

SettingLayer* SettingLayer::create() {
    return engine::createAutoreleased<SettingLayer>();
}

bool SettingLayer::init() {
    // The window and close button come from the base class, so nothing below may run before this
    // succeeds.
    if (!PopupLayer::init(
            AccountWidgets::languageFrame("window-option-cn.png", "window-option-en.png"), kHeight,
            true)) {
        return false;
    }
    setName(kName);
    getWindow()->setName("Window");
    getCloseButton()->setName("CloseButton");
    const engine::Rect picture = addPlayerHeader();
    // The rect's origin holds the picture's centre, hence the half height: with a centre at 510
    // and a height of 100 the line lies at 510 - 50 - 20 = 440, and the rows start at 430.
    const float separatorY = picture.origin.y - picture.size.height / 2.0f - kSeparatorGap;
    addSeparator(separatorY);
    addRows(separatorY - kRowsGap);
    return true;
}

const char* SettingLayer::accountKindKey() {
    switch (Server::getPassportType()) {
        case PassportType::QQ:
            return "LoginedQQ";
        case PassportType::WeChat:
            return "LoginedWC";
        case PassportType::Facebook:
            return "LoginedFB";
        // Guest leaves the switch to share the return below with any value not listed, so the
        // function gives a key in every case.
        case PassportType::Guest:
            break;
    }
    return "LoginedGuest";
}

int SettingLayer::rowIndexAt(int position, int rowCount) {
    // With 5 rows, position 4 would be feedback and becomes 5, cache clearing; with 6 rows each
    // position is its own index.
    return rowCount < kClearCacheRow + 1 && position == kFeedbackRow ? kClearCacheRow : position;
}

void SettingLayer::reopenInPlaceOf(engine::Node* popup) {
    AccountWidgets::replace(popup, create());
}

engine::Rect SettingLayer::addPlayerHeader() {
    engine::Node* window = getWindow();
    const engine::Size& windowSize = window->getContentSize();
    engine::Sprite* picture = Server::getPlayerImageSprite(Server::getPassportImageUrl(), false);
    const engine::Size pictureSize = picture->getContentSize();
    // The y axis points up: in a window 688 high, a picture 100 high has its centre at 688 - 128 -
    // 50 = 510.
    const engine::Vec2 pictureCentre{pictureSize.width / 2.0f + kMargin,
                                     windowSize.height - kPictureTop - pictureSize.height / 2.0f};
    picture->setPosition(pictureCentre);
    picture->setName("Picture");
    window->addChild(picture);

    engine::Label* name =
        AccountWidgets::label(Server::getPassportNickname(true), kNameSize, kNameColour);
    name->setDimensions(kNameWidth, 0.0f);
    name->setLineBreakWithoutSpace(true);
    name->setAnchorPoint({0.0f, 0.5f});
    name->setPosition(pictureCentre.x + pictureSize.width / 2.0f + kNameGap,
                      pictureCentre.y + pictureSize.height / 4.0f);
    name->setName("Nickname");
    window->addChild(name);

    engine::Label* kind =
        AccountWidgets::label(AccountWidgets::text(accountKindKey()), kKindSize, kKindColour);
    kind->setAnchorPoint({0.0f, 0.5f});
    // The name sits a quarter of the picture's height above its centre and this line a quarter
    // below: 535 and 485 for a centre at 510 and a height of 100.
    kind->setPosition(name->getPosition().x, name->getPosition().y - pictureSize.height / 2.0f);
    kind->setName("AccountKind");
    window->addChild(kind);

    engine::PushButton* logout = AccountWidgets::button(
        "LogoutButton", "LoginOut", AccountWidgets::kBlue, kButtonWidth, kButtonHeight,
        [this] { loginOutBtnTouchUpInside(this, engine::Control::EventType::TouchUpInside); });
    // Button positions are centres, so half the width is taken off as well; the redeem button's
    // centre then lies 170 to the left, one width plus the gap.
    const float logoutX = windowSize.width - kMargin - kButtonWidth / 2.0f;
    logout->setPosition(logoutX, pictureCentre.y);
    window->addChild(logout);

    engine::PushButton* redeem = AccountWidgets::button(
        "RedeemButton", "Redeem", AccountWidgets::kGreen, kButtonWidth, kButtonHeight,
        [this] { redeemBtnTouchUpInside(this, engine::Control::EventType::TouchUpInside); });
    redeem->setPosition(logoutX - kButtonWidth - kButtonGap, pictureCentre.y);
    window->addChild(redeem);
    return {pictureCentre, pictureSize};
}

void SettingLayer::addSeparator(float y) {
    engine::NineSliceSprite* line =
        engine::NineSliceSprite::createWithSpriteFrameName(kSeparatorFrame, kSeparatorInsets);
    if (line == nullptr) {
        return;
    }
    line->setPreferredSize(kSeparatorSize);
    line->setPosition(getWindow()->getContentSize().width / 2.0f, y);
    getWindow()->addChild(line);
}

void SettingLayer::addRows(float top) {
    const int rowCount = CommonUtils::canFeedback() ? kClearCacheRow + 1 : kClearCacheRow;
    // Rounding up keeps row heights whole, so the last row may reach slightly into the margin:
    // with top at 430, 398 / 6 becomes 67, and six rows end at 28 rather than 32.
    const float rowHeight = std::ceil((top - kMargin) / static_cast<float>(rowCount));
    const float rowWidth = getWindow()->getContentSize().width - 2.0f * kRowInset;
    for (int position = 0; position < rowCount; ++position) {
        // Name, label, control and action follow the index, but shading and place follow the
        // position, so the stripes still alternate when feedback is left out.
        const int index = rowIndexAt(position, rowCount);
        // The popup holds its rows, so they never outlive it.
        SettingRow* row = SettingRow::create(index, {rowWidth, rowHeight}, position % 2 == 1,
                                             [this, index] { runRowAction(index); });
        // A row is placed by its lower left corner, hence position + 1: with top at 430 and rows
        // 67 high, the first lies at 363.
        row->setPosition(kRowInset, top - rowHeight * static_cast<float>(position + 1));
        getWindow()->addChild(row);
        if (index == kSoundRow || index == kScreenLockRow) {
            addSwitch(row, index);
        } else {
            addArrow(row);
        }
    }
}

void SettingLayer::addSwitch(engine::Node* row, int index) {
    engine::Sprite* thumb = engine::Sprite::createWithSpriteFrameName(kSwitchThumbFrame);
    LumoControlSwitch* control =
        LumoControlSwitch::create(switchTrack(kSwitchOnFrame), switchTrack(kSwitchOffFrame), thumb);
    if (control == nullptr) {
        return;
    }
    const bool sound = index == kSoundRow;
    // Set before the handler is attached, so showing the stored state can't store it again or play
    // the click.
    control->setOn(sound ? CommonUtils::getSoundAvailable() : Server::getPreventScreenLock());
    control->addTargetWithActionForControlEvents(
        this,
        [this, sound](engine::Control* sender, engine::Control::EventType event) {
            if (sound) {
                soundSwitchValueChange(sender, event);
            } else {
                preventScreenLockSwitchValueChange(sender, event);
            }
        },
        engine::Control::EventType::ValueChanged);
    const float width = control->getContentSize().width;
    // The row itself starts 2 units inside the window, so the switch's right edge ends 32 - 2 = 30
    // units from the window's side.
    control->setPosition(getWindow()->getContentSize().width - width / 2.0f - kMargin,
                         row->getContentSize().height / 2.0f);
    control->setName("Switch");
    row->addChild(control);
}

void SettingLayer::addArrow(engine::Node* row) {
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(kArrowFrame);
    if (arrow == nullptr) {
        return;
    }
    arrow->setPosition(
        getWindow()->getContentSize().width - arrow->getContentSize().width / 2.0f - kArrowMargin,
        row->getContentSize().height / 2.0f);
    arrow->setName("Arrow");
    row->addChild(arrow);
}

// Runs inside the row's touch callback. A tap on a switch row beside its switch comes here as well
// and changes nothing.
void SettingLayer::runRowAction(int index) {
    switch (index) {
        case kShareRow:
            share();
            break;
        case kRateRow:
            CommonUtils::rateUs();
            break;
        case kFeedbackRow:
            CommonUtils::feedback();
            break;
        case kClearCacheRow:
            AccountWidgets::replace(this, ClearCacheLayer::create());
            break;
        default:
            break;  // the switches act on their own
    }
}

void SettingLayer::share() {
    const engine::Node* row = getWindow()->getChildByName(SettingRow::nameOf(kShareRow));
    const engine::Node* arrow = row != nullptr ? row->getChildByName("Arrow") : nullptr;
    // Without the row or its arrow, the position falls back to (0, 0) and sharing still goes
    // ahead.
    const engine::Vec2 position =
        arrow != nullptr ? arrow->convertToWorldSpaceAR(engine::Vec2{}) : engine::Vec2{};
    const std::string text =
        LocalizedFormat::format("GameShareWord", {AccountWidgets::text("AppName")});
    CommonUtils::share(position, text, "", {}, true);
}

// One switch drives both effects and music. Each state is stored through CommonUtils and also
// passed on to AudioEngine, so the two must be changed together.
void SettingLayer::soundSwitchValueChange(engine::Ref* sender,
                                          engine::Control::EventType /*event*/) {
    const bool on = isOn(sender);
    CommonUtils::setSoundAvailable(on);
    AudioEngine::setEffectsEnable(on);
    CommonUtils::setMusicAvailable(on);
    AudioEngine::setBackgroundMusicEnable(on);
    // After the switch, so that switching on is heard.
    CommonUtils::playClickSound();
}

void SettingLayer::preventScreenLockSwitchValueChange(engine::Ref* sender,
                                                      engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    Server::setPreventScreenLock(isOn(sender));
}

// Neither parameter is used, so the button's callback may pass the layer itself as sender.
void SettingLayer::loginOutBtnTouchUpInside(engine::Ref* /*sender*/,
                                            engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    AccountWidgets::replace(this, LogoutLayer::create());
}

void SettingLayer::redeemBtnTouchUpInside(engine::Ref* /*sender*/,
                                          engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    AccountWidgets::replace(this, RedeemLayer::create());
}
