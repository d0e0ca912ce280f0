#pragma once

#include <string>

#include "engine/ui/Control.h"
#include "ui/PopupLayer.h"

// The popup of a spin that cannot be played or went wrong: the message beside the figure and
// its ways out. The less-coins warning offers only the shop; every other offers "Retry" (the
// game scene brings the machine to rest and tries again) and "GoLobby". It has no close button.
class SpinWarningLayer : public PopupLayer {
public:
    static constexpr const char* kName = "SpinWarning";
    static constexpr const char* kRetryName = "Retry";
    static constexpr const char* kGiveUpName = "GoLobby";
    static constexpr const char* kPurchaseName = "GetCoins";
    static constexpr const char* kMessageName = "Message";
    static constexpr float kHeight = 500.0f;

    // `message` is already localized.
    static SpinWarningLayer* create(const std::string& message);
    static SpinWarningLayer* createForLessCoins();

    bool isLessCoins() const { return lessCoins; }
    const std::string& getMessage() const { return message; }

    void retryBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void giveupBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void purchaseBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

private:
    SpinWarningLayer(std::string text, bool forLessCoins)
        : lessCoins(forLessCoins), message(std::move(text)) {}
    static SpinWarningLayer* make(const std::string& text, bool forLessCoins);
    bool init() override;
    // The width right of the figure, where the text and the buttons stand.
    float addFigure();
    void addMessage(float areaWidth);
    void addButtons(float areaWidth);

    bool lessCoins;
    std::string message;
};
