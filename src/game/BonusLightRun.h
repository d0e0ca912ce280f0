#pragma once

// The light's run round the ring of 24 boxes: it speeds up for a second, runs a step a frame,
// is ready to stop after two seconds, and then slows down over the steps that bring it onto
// the server's box. At most one step a frame, so the caller sees every box it passes.
class BonusLightRun {
public:
    static constexpr int kBoxes = 24;
    static constexpr float kSpeedUpSeconds = 1.0f;
    static constexpr float kReadySeconds = 2.0f;

    enum class Phase { Idle, Running, Stopping };

    // The steps from box `from` that end on `to`: between 12 and 35, so that the light always
    // makes at least half a round.
    static int stepsTo(int from, int to);

    // Starts running from `box`.
    void start(int box);
    // Advances by `dt` seconds; true when the light stepped onto the next box.
    bool advance(float dt);
    // Starts the slow-down onto `result`; only once ready.
    void beginStop(int result);
    // Puts the idle light on `box`.
    void place(int box) { box_ = box; }
    // Back to idle, wherever the light stands.
    void halt() { phase_ = Phase::Idle; }

    Phase phase() const { return phase_; }
    int box() const { return box_; }
    bool isReadyToStop() const { return phase_ == Phase::Running && elapsed_ > kReadySeconds; }
    // Stopping and every step made: the light stands on the result.
    bool hasArrived() const { return phase_ == Phase::Stopping && stepCount_ >= steps_; }
    // Seconds of the slow-down still to run.
    float remainingStopSeconds() const { return duration_ - elapsed_; }

private:
    bool advanceRunning(float dt);
    bool advanceStopping(float dt);
    void step() { box_ = (box_ + 1) % kBoxes; }

    Phase phase_ = Phase::Idle;
    int box_ = kBoxes - 1;
    float elapsed_ = 0.0f;
    int stepCount_ = 0;
    int steps_ = 0;
    float duration_ = 0.0f;
};
