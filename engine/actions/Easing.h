#pragma once

namespace engine::easing {

// Easing curves over progress t in [0, 1]: each maps 0 to 0 and 1 to 1. "In" curves start
// slowly, "Out" curves end slowly, "InOut" curves do both. Back curves overshoot, elastic curves
// oscillate (period 0.3) and bounce curves bounce off the end.
using Curve = double (*)(double t);

double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double circleIn(double t);
double circleOut(double t);
double circleInOut(double t);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double elasticIn(double t);
double elasticOut(double t);
double elasticInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);

}  // namespace engine::easing
