/*
 * Wraps an interval action so that its progress follows a curve. The wrapper takes over the
 * action's duration and keeps the time, and its update() passes the curved progress on. The
 * template fixes the curve at compile time, which turns each named ease into a type created from
 * the action alone.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action with its progress reshaped by an easing curve; the ends stay exact.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(ActionInterval* action, easing::Curve curve);
    bool init(ActionInterval* action, easing::Curve curve);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Holds a reference, so the inner action lives as long as the ease that drives it.
    RefPtr<ActionInterval> action_;
    easing::Curve curve_ = nullptr;
};

// An ease with a fixed curve, so that each has its own name (`EaseSineIn::create(action)`).
template <easing::Curve TheCurve>
class Ease final : public ActionEase {
public:
    static Ease* create(ActionInterval* action) { return createAutoreleased<Ease>(action); }
    // createAutoreleased passes on only the action, so this overload adds the curve and leaves the
    // rest to the base class.
    bool init(ActionInterval* action) { return ActionEase::init(action, TheCurve); }
};

using EaseSineIn = Ease<easing::sineIn>;
using EaseSineOut = Ease<easing::sineOut>;
using EaseSineInOut = Ease<easing::sineInOut>;
using EaseQuadraticActionIn = Ease<easing::quadIn>;
using EaseQuadraticActionOut = Ease<easing::quadOut>;
using EaseQuadraticActionInOut = Ease<easing::quadInOut>;
using EaseExponentialIn = Ease<easing::expoIn>;
using EaseExponentialOut = Ease<easing::expoOut>;
using EaseExponentialInOut = Ease<easing::expoInOut>;
using EaseCircleActionIn = Ease<easing::circleIn>;
using EaseCircleActionOut = Ease<easing::circleOut>;
using EaseCircleActionInOut = Ease<easing::circleInOut>;
using EaseBackIn = Ease<easing::backIn>;
using EaseBackOut = Ease<easing::backOut>;
using EaseBackInOut = Ease<easing::backInOut>;
using EaseElasticIn = Ease<easing::elasticIn>;
using EaseElasticOut = Ease<easing::elasticOut>;
using EaseElasticInOut = Ease<easing::elasticInOut>;
using EaseBounceIn = Ease<easing::bounceIn>;
using EaseBounceOut = Ease<easing::bounceOut>;
using EaseBounceInOut = Ease<easing::bounceInOut>;

}  // namespace engine
