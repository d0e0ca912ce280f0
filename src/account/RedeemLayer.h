#pragma once

#include <string>

#include "engine/ui/Control.h"
#include "engine/ui/EditBoxDelegate.h"
#include "ui/PopupLayer.h"
#include "ui/ScreenConnection.h"

namespace engine {
class Label;
class PushButton;
}  // namespace engine

struct RedeemResult;

// The gift-code popup: the player types a code and confirms; the server checks it and credits
// its coins. A credit reloads the record, congratulates the player with the amount and flies
// the coins from the confirm button; a used, unknown or failed code says so. Closing it brings
// the settings back.
class RedeemLayer : public PopupLayer, public engine::EditBoxDelegate {
public:
    static constexpr const char* kName = "RedeemLayer";
    static constexpr const char* kEndpoint = "redeem";
    static constexpr float kHeight = 500.0f;
    static constexpr float kInputY = 270.0f;
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr float kRefusalSeconds = 1.0f;
    static constexpr float kSuccessSeconds = 2.0f;

    static RedeemLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void inputConfirmBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void closeBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event) override;

    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void editBoxReturn(engine::EditBox* editBox) override;

    engine::EditBox* getCodeInput() const { return codeInput_; }

private:
    void addInput();
    void addConfirmButton();
    void moveWindowTo(float heightFraction);
    // Shows what the answer says; a credit reloads the record first. Runs only while the
    // popup is on the screen; what comes after the reload needs nothing of the popup.
    static void showResult(const RedeemResult& result, const engine::Vec2& coinsStart);

    ScreenConnection connection_{this};
    // Children of the popup's window: the node tree keeps them alive.
    engine::EditBox* codeInput_ = nullptr;
    engine::Label* placeholderLabel_ = nullptr;
    engine::PushButton* confirmButton_ = nullptr;
};
