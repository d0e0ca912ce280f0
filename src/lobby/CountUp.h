#pragma once

// A shown number moving to its target in equal steps, ending exactly on the target: the
// coin counter (10 steps) and the experience bar (30 steps for a gain, 12 to fill it).
class CountUp {
public:
    CountUp(double from, double to, int steps);

    // Whether there is anything to count: the target lies above the start.
    bool rises() const { return to_ > from_; }
    // The next shown value; the last step gives the target itself.
    double next();
    bool isDone() const { return step_ >= steps_; }
    double target() const { return to_; }

private:
    double from_;
    double to_;
    int steps_;
    int step_ = 0;
};
