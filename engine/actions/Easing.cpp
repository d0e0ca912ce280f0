/*
 * Computes the easing curves, mostly from a few "in" shapes: mirrored() derives the "out" form and
 * joined() the "in-out" form. Bounce goes the other way, with its "out" curve written out and the
 * others derived from it.
 */
#include "engine/actions/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::easing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
constexpr double kElasticPeriod = 0.3;

// Mirrors an "in" curve into the matching "out" curve.
double mirrored(Curve in, double t) {
    // For quadIn at t = 0.25 this gives 1 - 0.75 * 0.75 = 0.4375.
    return 1.0 - in(1.0 - t);
}

// The first half of `in` compressed into [0, 0.5], its mirror into [0.5, 1].
double joined(Curve in, double t) {
    // Both halves meet at 0.5, as in(1) is 1. For quadIn, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0;
}

// The back curve with the stronger overshoot the in-out form uses.
double strongBackIn(double t) {
    return t * t * ((kBackInOutOvershoot + 1.0) * t - kBackInOutOvershoot);
}

}  // namespace

double sineIn(double t) {
    return 1.0 - std::cos(t * kPi / 2.0);
}

double sineOut(double t) {
    return std::sin(t * kPi / 2.0);
}

double sineInOut(double t) {
    return (1.0 - std::cos(kPi * t)) / 2.0;
}

double quadIn(double t) {
    return t * t;
}

double quadOut(double t) {
    return mirrored(quadIn, t);
}

double quadInOut(double t) {
    return joined(quadIn, t);
}

double expoIn(double t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
    return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
}

double expoOut(double t) {
    return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}

double expoInOut(double t) {
    return joined(expoIn, t);
}

double circleIn(double t) {
    // Keeps the root's argument from going below zero, which would give NaN.
    return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
}

double circleOut(double t) {
    return mirrored(circleIn, t);
}

double circleInOut(double t) {
    return joined(circleIn, t);
}

double backIn(double t) {
    // Negative until t reaches about 0.63, where the bracket changes sign; this is the pull back
    // before the move.
    return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
}

double backOut(double t) {
    return mirrored(backIn, t);
}

double backInOut(double t) {
    return joined(strongBackIn, t);
}

double elasticIn(double t) {
    // The formula does not give 0 at t = 0, so the ends are returned directly.
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    // A quarter period puts the sine at its extreme at t = 1, so the wave arrives at 1 at full
    // swing.
    const double shift = kElasticPeriod / 4.0;
    return -std::pow(2.0, 10.0 * (t - 1.0)) *
           std::sin((t - 1.0 - shift) * 2.0 * kPi / kElasticPeriod);
}

double elasticOut(double t) {
    return mirrored(elasticIn, t);
}

double elasticInOut(double t) {
    return joined(elasticIn, t);
}

// Four parabolas of equal strength that meet at 1. The second is centred on 1.5 / 2.75 with its
// low point at 0.75; at its edges the offset 0.5 / 2.75 adds 0.25, which gives 1 again.
double bounceOut(double t) {
    constexpr double kStrength = 7.5625;
    constexpr double kSpan = 2.75;
    if (t < 1.0 / kSpan) {
        return kStrength * t * t;
    }
    if (t < 2.0 / kSpan) {
        t -= 1.5 / kSpan;
        return kStrength * t * t + 0.75;
    }
    if (t < 2.5 / kSpan) {
        t -= 2.25 / kSpan;
        return kStrength * t * t + 0.9375;
    }
    t -= 2.625 / kSpan;
    return kStrength * t * t + 0.984375;
}

double bounceIn(double t) {
    return mirrored(bounceOut, t);
}

double bounceInOut(double t) {
    return joined(bounceIn, t);
}

}  // namespace engine::easing
