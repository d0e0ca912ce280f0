#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/timeline/TimelineDescription.h"
#include "engine/timeline/TimelineTrack.h"

namespace engine {

// The animation of a loaded scene file: key frames per node and property over frames 0 to
// `getDuration()` at 60 frames per second. It is an action run on the tree's root, where it
// finds its nodes by name; it never finishes by itself and stops with its node. Callbacks may
// replay, pause or remove the timeline's node.
class Timeline : public Action {
public:
    static constexpr double kFramesPerSecond = 60.0;
    using LastFrameCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const std::string& name, int frame)>;

    static Timeline* create(std::shared_ptr<const TimelineDescription> description);
    bool init(std::shared_ptr<const TimelineDescription> description);
    // A new timeline over the same key frames, not started, without callbacks.
    Timeline* clone() const;

    // Shows `frame` (clamped to the timeline) and stops there.
    void gotoFrameAndPause(int frame);
    // Plays from `startFrame` to the last frame, or to `endFrame`; looping plays start again
    // after each pass.
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Holds playback where it is; `resume` goes on from there.
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    // The last frame.
    int getDuration() const { return description_->duration; }
    int getCurrentFrame() const;
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    // Frames advance `speed` times as fast as 60 a second.
    void setTimeSpeed(float speed) { speed_ = speed; }
    float getTimeSpeed() const { return speed_; }

    // Runs each time playback reaches its end frame: once per pass when looping.
    void setLastFrameCallFunc(LastFrameCallback callback) {
        lastFrameCallback_ = std::move(callback);
    }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }
    // Hears the file's frame events as playback reaches their frames.
    void setFrameEventCallFunc(FrameEventCallback callback) {
        frameEventCallback_ = std::move(callback);
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    // Shows the frame at fraction `t` of the timeline, without changing playback.
    void update(float t) override;

private:
    void bindTracks();
    void show(double frame);
    // Frame events after the last one heard, up to `frame`; false when a callback changed the
    // playback (the step must end).
    bool fireEventsUpTo(int frame);
    bool reachEndFrame();
    int clampFrame(int frame) const;
    void restart(double position);

    std::shared_ptr<const TimelineDescription> description_;
    std::vector<TimelineTrack> boundTracks_;
    LastFrameCallback lastFrameCallback_;
    FrameEventCallback frameEventCallback_;
    double position_ = 0.0;  // the frame shown, with fractions while playing
    int startFrame_ = 0;
    int endFrame_ = 0;
    int lastEventFrame_ = -1;
    float speed_ = 1.0f;
    bool playing_ = false;
    bool loop_ = false;
    bool positioned_ = false;  // a frame was chosen before the timeline had a target
    // Changes on every goto, pause and stop, so a step notices what its callbacks did.
    std::uint64_t generation_ = 0;
};

}  // namespace engine
