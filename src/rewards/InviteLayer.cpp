/*
 * Builds and runs the invitation popup: `load` asks the server for the state, and a readable
 * answer becomes a layer laid out once from `info_`. The accept and reward buttons send a request
 * along with a snapshot of its sender and time, and the answer is checked against that snapshot
 * before it counts. A gain then passes through a message, the coin flight and the record reload,
 * after which a fresh popup replaces this one. Those steps may outlast the popup, so their
 * callbacks test a token before they touch the layer.
 */
#include "rewards/InviteLayer.h"

#include <utility>

#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/UnixClock.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "rewards/PopupLoader.h"
#include "rewards/RewardWidgets.h"
#include "ui/CoinPackage.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"
#include "ui/OwedRecordLoad.h"

namespace {

constexpr float kWindowHeight = 688.0f;
constexpr float kWidth = PopupLayer::kWindowWidth;
constexpr engine::Size kFrameSize{600.0f, 60.0f};
constexpr engine::Rect kFrameInsets{17.0f, 17.0f, 1.0f, 1.0f};
constexpr engine::Rect kLineInsets{124.0f, 1.0f, 2.0f, 1.0f};
constexpr engine::Size kButtonSize{200.0f, 60.0f};
// Half the button's width plus a margin of 32, so the right column ends 32 points from the
// window's edge.
constexpr float kButtonX = kWidth - 100.0f - 32.0f;
constexpr float kTextSize = 24.0f;
constexpr engine::Color4B kGrey{204, 204, 204, 255};
constexpr engine::Color4B kGold{255, 215, 0, 255};
constexpr engine::Color4B kBlueOutline{0, 77, 153, 255};
constexpr engine::Color4B kGreyOutline{61, 61, 61, 255};
constexpr engine::Color4B kGreenOutline{23, 115, 23, 255};
constexpr engine::Color4B kRedOutline{153, 25, 0, 255};
constexpr float kMoveSeconds = 0.1f;

std::string text(const std::string& key) {
    return RewardWidgets::text(key);
}

// Takes finished text, unlike `greyText` and `addLimitText`, which take a text key. The gain paths
// use `onClose` to start the coin flight once the message is closed.
void show(const std::string& message, float seconds, std::function<void()> onClose = nullptr) {
    CommonUtils::showMsg(message, seconds, std::move(onClose));
}

engine::Label* greyText(const std::string& key) {
    engine::Label* label = RewardWidgets::label(text(key), SystemFontWeight::Regular, kTextSize);
    label->setTextColor(kGrey);
    return label;
}

// The grey text under a button of the right column at `buttonY`: a line of it centred 25
// points below the button, a longer text wrapped within the column's width and going on below.
void addLimitText(engine::Node& parent, const std::string& key, float buttonY) {
    engine::Label* limit = greyText(key);
    // Measured before `setWidth`, while the text is still unwrapped, so it gives the height of a
    // single line. Measured later it could cover several lines and push the text too high.
    const float lineHeight = limit->getNaturalSize().height;
    limit->setWidth(kButtonSize.width);
    limit->setHorizontalAlignment(engine::TextHAlignment::Center);
    limit->setAnchorPoint({0.5f, 1.0f});
    limit->setPosition(kButtonX, buttonY - kButtonSize.height / 2.0f - 25.0f + lineHeight / 2.0f);
    parent.addChild(limit);
}

// Where a pressed button sits in the world, for the coin flight and the share sheet.
engine::Vec2 worldPositionOf(engine::Ref* sender) {
    // A null sender fails this cast as well. That case and a button without a parent both fall
    // back to the middle of the visible area.
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || button->getParent() == nullptr) {
        const engine::Size size = engine::Director::getInstance()->getVisibleSize();
        return {size.width / 2.0f, size.height / 2.0f};
    }
    // A node's position is given in its parent's coordinates, so the parent has to do the
    // conversion.
    return button->getParent()->convertToWorldSpace(button->getPosition());
}

// A full-width container: its children are placed in its own coordinates, so a whole section moves
// by changing one position.
engine::Node* section(const std::string& name, float height) {
    engine::Node* node = engine::Node::create();
    node->setName(name);
    node->setContentSize({kWidth, height});
    return node;
}

}  // namespace

// The callback holds no layer. The popup is created only when the answer arrives and goes into the
// scene running at that moment, which need not be the one that was running at the request.
void InviteLayer::load() {
    PopupLoader::send("loadInvitee", {{"me", Server::getIDCode()}},
                      [](const ScreenConnection::Answer& answer) {
                          const std::optional<InviteeInfo> info = InviteAnswers::invitee(answer);
                          // An unreadable answer and a failed `create` both end as null here, so
                          // one message covers the two cases.
                          InviteLayer* layer = info ? create(*info) : nullptr;
                          if (layer == nullptr) {
                              show(text("LoadInfoFailed"), MessageBox::kRefusalSeconds);
                              return;
                          }
                          engine::Director::getInstance()->getRunningScene()->addChild(layer);
                      });
}

// Setup runs in `init`, after construction, so that it can fail: the layer is then deleted here
// and the caller gets null. On success the layer is autoreleased, and the caller must add it to a
// parent to keep it.
InviteLayer* InviteLayer::create(const InviteeInfo& info) {
    auto* layer = new InviteLayer(info);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool InviteLayer::init() {
    const std::string title =
        LocalLanguage::isChinese() ? "window-invite-cn.png" : "window-invite-en.png";
    // The base class goes first because the sections below are added to its window. The handlers
    // use `codeInput_` and `inputPlaceholder_` without a null check and rely on `addAcceptSection`
    // having set both.
    if (!PopupLayer::init(title, kWindowHeight, true)) {
        return false;
    }
    setName(kName);
    getWindow()->setName("Window");
    addAcceptSection();
    addCodeSection();
    addRewardRow();
    return true;
}

// `onExit` undoes these steps in reverse order, so the base class enters first and leaves last,
// and the hold raised here is released there.
void InviteLayer::onEnter() {
    PopupLayer::onEnter();
    connection_.enter();
    hold_.raise();
}

void InviteLayer::onExit() {
    hold_.release();
    connection_.leave();
    PopupLayer::onExit();
}

// The handler runs only for a touch released inside the button. The returned button is already a
// child of `parent`, but the caller still has to position it.
engine::PushButton* InviteLayer::addButton(
    engine::Node& parent, const std::string& name, const std::string& frame,
    const std::string& caption, const engine::Color4B& outline,
    void (InviteLayer::*handler)(engine::Ref*, engine::Control::EventType)) {
    engine::PushButton* button = RewardWidgets::button(frame, kButtonSize, caption, outline);
    button->setName(name);
    button->addTargetWithActionForControlEvents(
        this,
        [this, handler](engine::Control* sender, engine::Control::EventType event) {
            (this->*handler)(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    parent.addChild(button);
    return button;
}

void InviteLayer::addAcceptSection() {
    engine::Node* accept = section("Accept", 170.0f);
    // 688 - 128 - 170 puts this section at 390; the code section follows 190 lower, at 200, above
    // the reward row at 140. The heights are repeated in `addCodeSection`, so a change here has to
    // be made there too.
    accept->setPosition(0.0f, kWindowHeight - 128.0f - 170.0f);
    getWindow()->addChild(accept);

    engine::Label* intro = greyText("InviteInputIntro");
    intro->setWidth(600.0f);
    intro->setAnchorPoint({0.0f, 0.5f});
    intro->setPosition(32.0f, 140.0f);
    accept->addChild(intro);

    engine::Node* frame = RewardWidgets::panel("window-redeem-input.png", kFrameInsets, kFrameSize);
    frame->setAnchorPoint({0.0f, 0.5f});
    frame->setPosition(32.0f, 60.0f);
    frame->setName("InputFrame");
    accept->addChild(frame);
    // 570 points wide, which leaves 15 on either side when centred in the 600-point frame.
    codeInput_ = engine::EditBox::create({kFrameSize.width - 30.0f, kFrameSize.height});
    codeInput_->setName("CodeInput");
    codeInput_->setFont(CommonUtils::getSystemFont(false, SystemFontWeight::Regular), 36.0f);
    codeInput_->setFontColor({255, 255, 255, 255});
    codeInput_->setInputMode(engine::EditBox::InputMode::SingleLine);
    codeInput_->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    // `editBoxTextChanged` applies the same figure to the bytes of the text, which matters once a
    // character takes more than one byte.
    codeInput_->setMaxLength(static_cast<int>(InviteAnswers::kMaxCodeBytes));
    codeInput_->setDelegate(this);
    codeInput_->setPosition(kFrameSize.width / 2.0f, kFrameSize.height / 2.0f);
    frame->addChild(codeInput_);
    // The placeholder is a separate label over the input, so the editing callbacks have to hide
    // and show it themselves.
    inputPlaceholder_ =
        RewardWidgets::label(text("InviteInputPlaceHolder"), SystemFontWeight::Regular, kTextSize);
    inputPlaceholder_->setAnchorPoint({0.5f, 0.5f});
    inputPlaceholder_->setPosition(kFrameSize.width / 2.0f, kFrameSize.height / 2.0f);
    frame->addChild(inputPlaceholder_);

    // After an accepted invitation the button is disabled, with a grey outline and the "Got"
    // caption. This is decided only while building, so a change of `info_.accepted` needs a
    // rebuild to show.
    engine::PushButton* button = addButton(
        *accept, "AcceptButton", "common-btn-blues.png", text(info_.accepted ? "Got" : "GetReward"),
        info_.accepted ? kGreyOutline : kBlueOutline, &InviteLayer::inputConfirmBtnTouchUpInside);
    button->setPosition(kButtonX, 140.0f);
    button->setEnabled(!info_.accepted);
    addLimitText(*accept, "InviteInputLimit", 140.0f);

    // When no line can be made it is left out, and the popup opens without it.
    if (engine::NineSliceSprite* line =
            RewardWidgets::nineSlice("window-line-w.png", kLineInsets, {888.0f, 2.0f})) {
        line->setPosition(kWidth / 2.0f, accept->getPositionY() - 3.0f);
        getWindow()->addChild(line);
    }
}

void InviteLayer::addCodeSection() {
    engine::Node* code = section("Code", 190.0f);
    code->setPosition(0.0f, kWindowHeight - 128.0f - 170.0f - 190.0f);
    getWindow()->addChild(code);

    engine::Label* intro = greyText("InviteCodeIntro");
    intro->setWidth(kWidth - 64.0f);
    intro->setAnchorPoint({0.0f, 1.0f});
    intro->setPosition(32.0f, 190.0f - 30.0f);
    code->addChild(intro);

    engine::Node* frame = RewardWidgets::panel("window-redeem-input.png", kFrameInsets, kFrameSize);
    frame->setAnchorPoint({0.0f, 0.5f});
    frame->setPosition(32.0f, 60.0f);
    frame->setName("CodeFrame");
    code->addChild(frame);
    engine::Label* own = RewardWidgets::label(info_.code, SystemFontWeight::Regular, kTextSize);
    own->setName("CodeText");
    own->setTextColor(kGold);
    own->setAnchorPoint({0.5f, 0.5f});
    own->setPosition(kFrameSize.width / 2.0f, kFrameSize.height / 2.0f);
    frame->addChild(own);

    engine::PushButton* copy = engine::PushButton::create(
        text("Copy"), CommonUtils::getSystemFont(false, SystemFontWeight::Regular), kTextSize);
    copy->setName("CopyButton");
    copy->addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            inviteCodeCopyBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchUpInside);
    // Works out to 0, as button and frame are both 60 high, so the copy button ends at the frame's
    // right edge.
    const float inset = (kFrameSize.height - kButtonSize.height) / 2.0f;
    copy->setPosition(kFrameSize.width - inset - copy->getContentSize().width / 2.0f,
                      kFrameSize.height / 2.0f);
    frame->addChild(copy);

    engine::PushButton* share =
        addButton(*code, "ShareButton", "common-btn-greens.png", text("InviteFriend"),
                  kGreenOutline, &InviteLayer::inviteConfirmBtnTouchUpInside);
    share->setPosition(kButtonX, 60.0f);
    // Without the server's invitation code there is nothing to hand to a friend.
    copy->setEnabled(!info_.code.empty());
    share->setEnabled(!info_.code.empty());
}

// This row is added to the window itself and not to a section, so its height of 140 counts from
// the window's origin.
void InviteLayer::addRewardRow() {
    engine::Label* info = RewardWidgets::label(LocalizedFormat::format("InviteInfo", {info_.count}),
                                               SystemFontWeight::Regular, kTextSize);
    info->setName("InviteInfo");
    info->setTextColor(kGrey);
    info->setAnchorPoint({0.0f, 0.5f});
    info->setPosition(32.0f, 140.0f);
    getWindow()->addChild(info);
    engine::PushButton* get =
        addButton(*getWindow(), "GetButton", "common-btn-reds.png", text("GetReward"), kRedOutline,
                  &InviteLayer::getBtnTouchUpInside);
    get->setPosition(kButtonX, 140.0f);
    get->setEnabled(info_.count < InviteeInfo::kMaxCount);
    addLimitText(*getWindow(), "InviteLimit", 140.0f);
}

// Moves the window from half to two thirds of the visible height; at a height of 768 that is from
// 384 to 512. `editBoxEditingDidEnd` brings it back.
void InviteLayer::editBoxEditingDidBegin(engine::EditBox* /*box*/) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    getWindow()->runAction(
        engine::MoveTo::create(kMoveSeconds, {size.width / 2.0f, size.height * 2.0f / 3.0f}));
    inputPlaceholder_->setVisible(false);
}

// Holds the input to the byte limit while the player types. Twenty-two characters of three bytes
// make 66 bytes; the limit falls inside the last one, so 21 characters, or 63 bytes, remain. The
// text is written back only when it was cut, which leaves ordinary typing alone.
void InviteLayer::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    const std::string fitted = InviteAnswers::fitCode(typed);
    if (fitted != typed) {
        box->setText(fitted);
    }
}

void InviteLayer::editBoxEditingDidEnd(engine::EditBox* box) {
    // The label shares the centre of the frame with the input, so it may return only when the
    // field is empty; otherwise it would cover the typed code.
    inputPlaceholder_->setVisible(box->getText().empty());
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    getWindow()->runAction(
        engine::MoveTo::create(kMoveSeconds, {size.width / 2.0f, size.height / 2.0f}));
}

// The return key sends nothing; a code goes out only through the accept button.
void InviteLayer::editBoxReturn(engine::EditBox* /*box*/) {}

void InviteLayer::inputConfirmBtnTouchUpInside(engine::Ref* sender,
                                               engine::Control::EventType /*event*/) {
    const std::string code = codeInput_->getText();
    if (code.empty()) {
        show(text("InviteInputPlease"), MessageBox::kRefusalSeconds);
        return;
    }
    CommonUtils::playClickSound();
    const std::string idCode = Server::getIDCode();
    // The local test for the player's own code needs a server time and an ID code. Without them
    // the request goes out, and a "self" answer leads to the same message.
    const bool checked = Server::getServerTime() > 0 && !idCode.empty();
    if (checked && (InviteAnswers::isOwnCode(code, idCode) ||
                    (!info_.code.empty() && InviteAnswers::isOwnCode(code, info_.code)))) {
        show(text("AcceptInvitationSelf"), MessageBox::kRefusalSeconds);
        return;
    }
    // Taken at the press, so the callback needs no pointer to the button when the answer arrives.
    const engine::Vec2 from = worldPositionOf(sender);
    // One snapshot fills the request and later checks the answer. A second one taken for the check
    // could hold another `lt`, and a proper answer would then be refused.
    const AnswerEcho::Sent sent = AnswerEcho::now();
    connection_.send(
        "acceptInvitation", {{"me", sent.idCode}, {"code", code}, {"lt", std::to_string(sent.lt)}},
        {.waitMask = true}, [this, sent, from](const ScreenConnection::Answer& answer) {
            accepted(InviteAnswers::accept(answer, sent, engine::UnixClock::current().nowSeconds()),
                     from);
        });
}

// Only `Ok` leads to a reload and a rebuild. `Did`, `No`, `Self` and `Failed` show a message and
// leave the popup as it is, and `Other` does nothing at all.
void InviteLayer::accepted(const AcceptResult& result, const engine::Vec2& from) {
    // Both `Ok` and `Did` name the inviter in their message, so an answer without a nickname needs
    // this general text.
    const std::string inviter = result.inviter.empty() ? text("OtherPlayer") : result.inviter;
    switch (result.outcome) {
        case AcceptResult::Outcome::Ok: {
            // The new state is prepared on a copy; this popup keeps its old `info_` until the
            // rebuilt one takes its place.
            InviteeInfo next = info_;
            next.accepted = true;
            // The token and the reload are created while the lambda is built, that is, when the
            // answer is handled and not when the message closes. By then the popup may be gone,
            // hence the test before `flyAndRebuild`.
            show(LocalizedFormat::format("AcceptInvitationOk", {inviter}), MessageBox::kGainSeconds,
                 [this, token = ServerConnecting::getInstance()->token(this), from, next,
                  reload = OwedRecordLoad::create()] {
                     if (ServerConnecting::alive(token)) {
                         flyAndRebuild(from, next, reload);
                     }
                 });
            break;
        }
        case AcceptResult::Outcome::Did:
            show(LocalizedFormat::format("AcceptInvitationDid", {inviter}),
                 MessageBox::kRefusalSeconds);
            break;
        case AcceptResult::Outcome::No:
            show(text("AcceptInvitationNo"), MessageBox::kRefusalSeconds);
            break;
        case AcceptResult::Outcome::Self:
            show(text("AcceptInvitationSelf"), MessageBox::kRefusalSeconds);
            break;
        case AcceptResult::Outcome::Other:
            break;
        case AcceptResult::Outcome::Failed:
            show(text("AcceptInvitationFailed"), MessageBox::kRefusalSeconds);
            break;
    }
}

void InviteLayer::inviteCodeCopyBtnTouchUpInside(engine::Ref* /*sender*/,
                                                 engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    // An empty ID code is taken as not being logged in, and nothing is copied.
    if (Server::getIDCode().empty()) {
        show(text("NeedLogin"), MessageBox::kRefusalSeconds);
        return;
    }
    CommonUtils::copyToPasteboard(info_.code);
    show(text("InviteCodeCopyToPasteboard"), MessageBox::kRefusalSeconds);
}

void InviteLayer::inviteConfirmBtnTouchUpInside(engine::Ref* sender,
                                                engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    if (Server::getIDCode().empty()) {
        show(text("NeedLogin"), MessageBox::kRefusalSeconds);
        return;
    }
    // The arguments fill the text by position: first the app's name, then the invitation code.
    const std::string content =
        LocalizedFormat::format("InviteFriendContent", {text("AppName"), info_.code});
    CommonUtils::share(worldPositionOf(sender), content, "", {}, true);
}

// Sends no friend count, so the number of friends paid for comes from the server's answer alone.
// The snapshot serves request and check as in `inputConfirmBtnTouchUpInside`.
void InviteLayer::getBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType /*event*/) {
    CommonUtils::playClickSound();
    const AnswerEcho::Sent sent = AnswerEcho::now();
    const engine::Vec2 from = worldPositionOf(sender);
    connection_.send(
        "getreward", {{"me", sent.idCode}, {"lt", std::to_string(sent.lt)}}, {.waitMask = true},
        [this, sent, from](const ScreenConnection::Answer& answer) {
            const std::optional<std::int64_t> friends =
                InviteAnswers::rewarded(answer, sent, engine::UnixClock::current().nowSeconds());
            // Null means that the answer was missing, not echoed or without a readable number. A
            // plain 0 is a valid answer and gets its own message in `rewarded`.
            if (!friends) {
                show(text("GetRewardFailed"), MessageBox::kRefusalSeconds);
                return;
            }
            rewarded(*friends, from);
        });
}

void InviteLayer::rewarded(std::int64_t friends, const engine::Vec2& from) {
    // Without a payout there is no gain to show, so this path neither reloads the record nor
    // rebuilds the popup.
    if (friends <= 0) {
        show(text("GetRewardEmpty"), MessageBox::kRefusalSeconds);
        return;
    }
    // For example, 3 friends give 15000 coins.
    const std::int64_t coins = friends * InviteAnswers::kCoinsPerFriend;
    show(LocalizedFormat::format("GetRewardNum", {coins}), MessageBox::kGainSeconds,
         [this, token = ServerConnecting::getInstance()->token(this), from,
          reload = OwedRecordLoad::create()] {
             if (ServerConnecting::alive(token)) {
                 // `info_` belongs to the popup, so it may be read only after the token test.
                 flyAndRebuild(from, info_, reload);
             }
         });
}

void InviteLayer::flyAndRebuild(const engine::Vec2& from, const InviteeInfo& next,
                                const std::shared_ptr<OwedRecordLoad>& reload) {
    const ServerConnecting::Token token = ServerConnecting::getInstance()->token(this);
    // `next` is captured as a copy, because the reference may point to this popup's own `info_`,
    // which could be gone before the flight ends.
    CoinPackage::getInstance()->put(from, [this, token, next, reload] {
        // Started without a token test, because the reload is owed even if the popup has closed;
        // nothing up to this call touches the layer. The flag passed to the callback is ignored,
        // so the rebuild does not depend on it.
        reload->run([this, token, next](bool) {
            if (!ServerConnecting::alive(token)) {
                return;
            }
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            // The new popup is added before the old one goes. If none can be created or no scene
            // is running, this popup still closes.
            if (InviteLayer* rebuilt = create(next); rebuilt != nullptr && scene != nullptr) {
                scene->addChild(rebuilt);
            }
            // Has to stay last: leaving the scene may destroy this layer, so no member may be used
            // afterwards.
            removeFromParentAndCleanup(true);
        });
    });
}
