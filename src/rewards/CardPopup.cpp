/*
 * Runs the life of a popup that is replaced instead of updated. loadPopup() sends the request and
 * has the popup built from the answer; initFrame() then fills the window through the subclass's
 * hooks and starts listening for the record event. A changed record value, or a call from the
 * subclass, leads to refresh(), which loads again and removes this popup once its successor is
 * built. reload_ keeps reloads from overlapping, and a token tells the callbacks whether this
 * popup still exists.
 */
#include "rewards/CardPopup.h"

#include <utility>

#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "rewards/PopupLoader.h"
#include "rewards/RewardClaim.h"
#include "rewards/RewardWidgets.h"
#include "ui/CommonUtils.h"

// reload_ takes its starting value from recordValue_, so recordValue_ must stay declared before it
// in the class.
CardPopup::CardPopup(std::function<std::string()> recordValue)
    : recordValue_(std::move(recordValue)), reload_(recordValue_()) {}

std::string CardPopup::cardName(int index) {
    return "Card" + std::to_string(index);
}

bool CardPopup::initFrame(const Frame& frame) {
    const char* title = LocalLanguage::isChinese() ? frame.titleChinese : frame.titleEnglish;
    if (!PopupLayer::init(title, frame.windowHeight, true)) {
        return false;
    }
    setName(frame.name);
    getWindow()->setName("Window");
    addDecoration();
    for (int index = 0; index < kCardCount; ++index) {
        addCard(index);
    }
    listenForRecordChange(frame.event, frame.refreshKey);
    return true;
}

void CardPopup::loadPopup(const std::string& endpoint, const Builder& build,
                          std::function<void()> onLoaded, std::function<void()> onFailed) {
    // The ID code is fixed at sending time, so the answer is checked against the player who asked
    // even if the stored code changes meanwhile.
    const std::string idCode = Server::getIDCode();
    PopupLoader::send(endpoint, {{"me", idCode}},
                      [idCode, build, onLoaded = std::move(onLoaded),
                       onFailed = std::move(onFailed)](const ScreenConnection::Answer& answer) {
                          CardPopup* popup = build(answer, idCode);
                          if (popup == nullptr) {
                              RewardClaim::showLoadFailed();
                              if (onFailed) {
                                  onFailed();
                              }
                              return;
                          }
                          // During a refresh this callback removes the old popup, so it runs
                          // before the new one joins the scene.
                          if (onLoaded) {
                              onLoaded();
                          }
                          engine::Director::getInstance()->getRunningScene()->addChild(popup);
                      });
}

void CardPopup::onEnter() {
    PopupLayer::onEnter();
    connection_.enter();
    hold_.raise();
}

void CardPopup::onExit() {
    // Undoes onEnter() in reverse order, with the base class last.
    hold_.release();
    connection_.leave();
    PopupLayer::onExit();
}

void CardPopup::refresh() {
    if (!reload_.begin()) {
        return;
    }
    const ServerConnecting::Token token = ServerConnecting::getInstance()->token(this);
    reload(
        [this, token] {
            if (ServerConnecting::alive(token)) {
                // Removal can destroy this popup, so nothing here may touch it afterwards.
                removeFromParentAndCleanup(true);
            }
        },
        [this, token] {
            if (ServerConnecting::alive(token)) {
                // Ends the reload attempt, without which begin() would go on refusing later
                // refreshes.
                reload_.failed();
            }
        });
}

void CardPopup::getBtnTouchUpInside(engine::Control* sender, engine::Control::EventType event) {
    auto* button = dynamic_cast<engine::PushButton*>(sender);
    if (button == nullptr) {
        return;
    }
    if (event == engine::Control::EventType::TouchDown) {
        RewardWidgets::addPressMask(*button);
        return;
    }
    // The mask comes off for a cancel or a release outside as well; only a release inside goes on
    // to the action.
    RewardWidgets::removePressMask(*button);
    if (event == engine::Control::EventType::TouchUpInside) {
        CommonUtils::playClickSound();
        cardButtonPressed(*button);
    }
}

void CardPopup::listenForRecordChange(const char* event, const char* refreshKey) {
    auto* listener =
        engine::EventListenerCustom::create(event, [this, refreshKey](engine::EventCustom&) {
            if (reload_.changed(recordValue_())) {
                // Waiting for the next frame keeps the reload out of the event's own dispatch.
                scheduleOnce([this](float) { refresh(); }, 0.0f, refreshKey);
            }
        });
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void CardPopup::wireCardButton(engine::PushButton& button) {
    // The press mask is the pressed look here, so the button's own zoom is turned off.
    button.setZoomOnTouchDown(false);
    button.addTargetWithActionForControlEvents(
        this,
        [this](engine::Control* sender, engine::Control::EventType event) {
            getBtnTouchUpInside(sender, event);
        },
        engine::Control::EventType::TouchDown | engine::Control::EventType::TouchCancel |
            engine::Control::EventType::TouchUpOutside | engine::Control::EventType::TouchUpInside);
}
