#pragma once

#include "engine/base/Vec2.h"
#include "engine/ui/Control.h"
#include "rewards/ShopLayout.h"
#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"
#include "ui/ScreenConnection.h"

namespace engine {
class PushButton;
}  // namespace engine

// The shop popup with the free coin offers: the daily bonus, a video bonus, a rate bonus and a
// share bonus. A claim ("reward") flies the coins from the pressed offer, reloads the record
// and rebuilds the shop, whose offers the reloaded record decides again.
class ShopLayer : public PopupLayer {
public:
    static constexpr const char* kName = "ShopLayer";

    static ShopLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    void funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    // Claims offer `what` (a tag of ShopLayout).
    void reward(int what);
    // Replaces the shop by a freshly built one in the same parent.
    void refresh();

    // The offer button of a tag, named "Offer<tag>".
    static std::string offerName(int tag);

private:
    static ShopLayout::Offers offersShown();
    void addOffers();
    engine::PushButton* fullRow(int tag);
    engine::PushButton* compactOffer(int tag);
    void share();

    // The world position of the offer pressed last, where the coins start.
    engine::Vec2 rewardPos_;
    ScreenConnection connection_{this};
    // Holds the slot machine's auto and free spins while the popup covers it.
    OverlayHold hold_;
};
