#pragma once

#include "engine/scene/Layer.h"

// Stands in for the top bar of the full-screen layers (CommonTopLayer with CTLParentLayer and
// no picture background) until that bar is on this branch: a black screen, the bar with its
// back button that removes the hosting layer, and a caption saying so. The host adds it as its
// first child and puts its content into it, as it will with the real bar.
class LayerTopBarStandIn : public engine::Layer {
public:
    static constexpr float kBarHeight = 80.0f;
    static constexpr const char* kBarName = "Bar";
    static constexpr const char* kBackName = "BackButton";
    static constexpr const char* kCaption = "Top bar \u2014 coming next";

    static LayerTopBarStandIn* create();

    using engine::Layer::init;
    bool init() override;

    float getBarHeight() const { return kBarHeight; }

private:
    void addBar();
};
