/*
 * Takes a gift code from the player, sends it and shows the outcome. `init` builds the input and
 * the button inside the popup's window, and the edit box reports back to this class, which moves
 * the window and switches the placeholder. On Confirm the code goes out through `connection_`, the
 * answer passes through `RedeemAnswerReader`, and `showResult` either shows a refusal or reloads
 * the record before announcing the coins. What the answer needs later is copied at sending time.
 */
#include "account/RedeemLayer.h"

#include "account/AccountWidgets.h"
#include "account/RedeemAnswerReader.h"
#include "account/SettingLayer.h"
#include "device/LocalizedFormat.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/UnixClock.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"

namespace {

constexpr const char* kInputFrame = "window-redeem-input.png";
constexpr engine::Rect kInputInsets{17.0f, 17.0f, 1.0f, 1.0f};
constexpr engine::Size kInputFrameSize{600.0f, 70.0f};
// The text box is this much narrower than its frame.
constexpr float kInputInset = 30.0f;
constexpr float kInputTextSize = 30.0f;
constexpr float kPlaceholderSize = 24.0f;
constexpr engine::Color4B kPlaceholderColour{204, 204, 204, 255};
constexpr engine::Size kConfirmSize{200.0f, 60.0f};
constexpr float kConfirmY = 95.0f;
constexpr int kMoveTag = 0x7E0;
// Fractions of the layer's height: on a layer 960 high the window's position goes to 640 while
// typing and back to 480 afterwards.
constexpr float kRaisedFraction = 2.0f / 3.0f;
constexpr float kCentredFraction = 1.0f / 2.0f;

}  // namespace

RedeemLayer* RedeemLayer::create() {
    return engine::createAutoreleased<RedeemLayer>();
}

bool RedeemLayer::init() {
    if (!PopupLayer::init(
            AccountWidgets::languageFrame("window-redeem-cn.png", "window-redeem-en.png"), kHeight,
            true)) {
        return false;
    }
    setName(kName);
    getWindow()->setName("Window");
    getCloseButton()->setName("CloseButton");
    addInput();
    addConfirmButton();
    return true;
}

void RedeemLayer::addInput() {
    engine::Node* window = getWindow();
    const engine::Vec2 centre{window->getContentSize().width / 2.0f, kInputY};
    if (engine::NineSliceSprite* frame =
            engine::NineSliceSprite::createWithSpriteFrameName(kInputFrame, kInputInsets)) {
        frame->setPreferredSize(kInputFrameSize);
        frame->setPosition(centre);
        window->addChild(frame);
    }
    // The edit box gets a background of its own, made fully transparent. The frame the player sees
    // is the sprite above, 600 wide, while the text box is 570 wide and centred on it.
    engine::NineSliceSprite* background =
        engine::NineSliceSprite::createWithSpriteFrameName(kInputFrame, kInputInsets);
    if (background != nullptr) {
        background->setOpacity(0);
    }
    codeInput_ = engine::EditBox::create(
        {kInputFrameSize.width - kInputInset, kInputFrameSize.height}, background);
    codeInput_->setFont(CommonUtils::getSystemFont(false, SystemFontWeight::Regular),
                        kInputTextSize);
    codeInput_->setFontColor({255, 255, 255, 255});
    codeInput_->setInputMode(engine::EditBox::InputMode::SingleLine);
    codeInput_->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    // The edit box calls this popup when editing begins and ends; `placeholderLabel_` is used
    // there, so `init` must have created it by then.
    codeInput_->setDelegate(this);
    codeInput_->setPosition(centre);
    codeInput_->setName("CodeInput");
    window->addChild(codeInput_);

    // A separate label rather than a part of the edit box, so the editing callbacks have to hide
    // and show it. It is added last, over the input.
    placeholderLabel_ = AccountWidgets::label(AccountWidgets::text("RedeemPlaceHolder"),
                                              kPlaceholderSize, kPlaceholderColour);
    placeholderLabel_->setPosition(centre);
    placeholderLabel_->setName("Placeholder");
    window->addChild(placeholderLabel_);
}

void RedeemLayer::addConfirmButton() {
    confirmButton_ = AccountWidgets::button(
        "ConfirmButton", "ConfirmRedeem", AccountWidgets::kGreen, kConfirmSize.width,
        kConfirmSize.height,
        [this] { inputConfirmBtnTouchUpInside(this, engine::Control::EventType::TouchUpInside); });
    confirmButton_->setPosition(getWindow()->getContentSize().width / 2.0f, kConfirmY);
    getWindow()->addChild(confirmButton_);
}

// The connection is open only while the popup is on the stage: it enters after the base class and
// leaves before it, in mirrored order.
void RedeemLayer::onEnter() {
    PopupLayer::onEnter();
    connection_.enter();
}

void RedeemLayer::onExit() {
    connection_.leave();
    PopupLayer::onExit();
}

void RedeemLayer::closeBtnTouchUpInside(engine::Ref* /*sender*/,
                                        engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    SettingLayer::reopenInPlaceOf(this);
}

void RedeemLayer::inputConfirmBtnTouchUpInside(engine::Ref* /*sender*/,
                                               engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    const std::string code = codeInput_->getText();
    // An empty code is refused here without a request, with the placeholder's text as the message.
    // The code is not trimmed, so a single space would be sent.
    if (code.empty()) {
        CommonUtils::showMsg(AccountWidgets::text("RedeemPlaceHolder"), kRefusalSeconds, {});
        return;
    }
    // The same ID code and time go into the request and into the callback, because the reader
    // compares the answer's echo with them.
    const RedeemRequest sent{Server::getIDCode(), engine::UnixClock::current().nowSeconds()};
    // The button's anchor point in world coordinates, taken now so that the coins' start no longer
    // depends on the button.
    const engine::Vec2 coinsStart = confirmButton_->convertToWorldSpaceAR(engine::Vec2{});
    connection_.send(
        kEndpoint, {{"uid", sent.idCode}, {"code", code}, {"lt", std::to_string(sent.lt)}},
        {.waitMask = true}, [sent, coinsStart](const ScreenConnection::Answer& answer) {
            // The clock is read again when the answer arrives: the reader needs the time of
            // arrival, not that of sending.
            showResult(
                RedeemAnswerReader::read(answer, sent, engine::UnixClock::current().nowSeconds()),
                coinsStart);
        });
}

void RedeemLayer::showResult(const RedeemResult& result, const engine::Vec2& coinsStart) {
    if (result.outcome != RedeemResult::Outcome::Credited) {
        CommonUtils::showMsg(AccountWidgets::text(result.messageKey()), kRefusalSeconds, {});
        return;
    }
    // By value: the popup may be closed before the record has loaded.
    Server::loadInfo(
        [coins = result.coins, coinsStart, key = std::string(result.messageKey())](bool) {
            CommonUtils::showMsg(LocalizedFormat::format(key, {coins}), kSuccessSeconds,
                                 [coinsStart] { CoinPackage::getInstance()->put(coinsStart, {}); });
        },
        true);
}

void RedeemLayer::editBoxEditingDidBegin(engine::EditBox* /*editBox*/) {
    placeholderLabel_->setVisible(false);
    moveWindowTo(kRaisedFraction);
}

void RedeemLayer::editBoxEditingDidEnd(engine::EditBox* editBox) {
    // With text in the box the placeholder stays hidden, as it would cover the code.
    if (editBox->getText().empty()) {
        placeholderLabel_->setVisible(true);
    }
    moveWindowTo(kCentredFraction);
}

// Nothing to do for the return key: the window is moved back by `editBoxEditingDidEnd`.
void RedeemLayer::editBoxReturn(engine::EditBox* /*editBox*/) {}

// Centres the window horizontally and slides it to the given fraction of the layer's height.
void RedeemLayer::moveWindowTo(float heightFraction) {
    const engine::Size& size = getContentSize();
    // A move still running is stopped first. Otherwise, when editing ends within 0.1 seconds of
    // beginning, two moves would pull the window to different heights.
    getWindow()->stopActionByTag(kMoveTag);
    engine::Action* move =
        engine::MoveTo::create(kMoveSeconds, {size.width / 2.0f, size.height * heightFraction});
    move->setTag(kMoveTag);
    getWindow()->runAction(move);
}
