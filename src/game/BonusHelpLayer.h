#pragma once

#include <array>

#include "engine/base/Vec2.h"
#include "engine/scene/LayerColor.h"

// The bonus game's help: a veil with four numbered call-outs ("BonusIntro_0" to "_3"), each
// with a leader line to the part of the screen it explains. Any touch removes it.
class BonusHelpLayer : public engine::LayerColor {
public:
    static constexpr int kCallouts = 4;
    using Targets = std::array<engine::Vec2, kCallouts>;

    // `targets`: the points the call-outs explain, in the parent's coordinates: a bar, go, a
    // lucky box and the chips read-out, in the order of the texts.
    static BonusHelpLayer* create(const Targets& targets);

    using engine::LayerColor::init;
    bool init(const Targets& targets);

private:
    void addCallout(int index, const engine::Vec2& target);
};
