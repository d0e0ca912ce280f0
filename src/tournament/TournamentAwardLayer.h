#pragma once

#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"

namespace engine {
class Label;
}  // namespace engine

// The congratulation popup of a tournament the player finished with a prize: the place, the
// prize and a share button. Over the slot game it holds the spins that continue by themselves
// until it closes, releasing the scene it held even when it closes over another one.
class TournamentAwardLayer : public PopupLayer {
public:
    static constexpr float kHeight = 688.0f;
    static constexpr const char* kShareName = "ShareButton";
    static constexpr const char* kPlaceName = "Place";
    static constexpr const char* kPrizeName = "Prize";
    static constexpr const char* kPlaceLabelName = "PlaceLabel";
    static constexpr const char* kPrizeLabelName = "PrizeLabel";

    // Makes the connection keeper present each new result with this popup.
    static void install();
    static TournamentAwardLayer* create(long double prize, int place);

    using PopupLayer::init;
    bool init(long double prize, int place);
    void onEnter() override;
    void onExit() override;

    void shareBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    bool isHolding() const { return hold_.isHolding(); }

private:
    struct Row {
        engine::Label* label;
        engine::Node* picture;
        engine::Label* value;
    };

    Row addRow(const char* titleKey, const char* picture, const std::string& value, float y,
               const char* labelName, const char* valueName);
    void alignRows(const Row& place, const Row& prize);
    void addDecoration();
    void addShareButton();

    long double prize_ = 0;
    int place_ = 0;
    OverlayHold hold_;
};
