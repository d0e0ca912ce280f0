#pragma once

#include "ui/PopupLayer.h"

// What the spin warning's "GetCoins" opens until the shop screen exists: a popup that says the
// shop comes next, with a close button. Listed as a stand-in in docs/architecture.md.
class ShopStandInLayer : public PopupLayer {
public:
    static constexpr const char* kCaption = "Shop — coming next";
    static constexpr const char* kName = "ShopStandIn";
    static constexpr float kHeight = 400.0f;

    static ShopStandInLayer* create();
    bool init() override;

private:
    ShopStandInLayer() = default;
};
