/*
 * Moves a frame position forward in time and shows it through tracks bound to the target's nodes.
 * Each step adds the elapsed frames, handles every end frame it has passed, then shows the
 * resulting position and fires the frame events up to it. Callbacks may replay or stop the
 * timeline in the middle of a step; calls that change playback raise generation_, and a step that
 * sees a new value leaves the rest alone.
 */
#include "engine/timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/scene/NodePath.h"

namespace engine {
namespace {

// Frame positions add up 1/60 s steps; a position this close to a whole frame is that frame.
constexpr double kFrameSnap = 1e-4;

}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineDescription> description) {
    return createAutoreleased<Timeline>(std::move(description));
}

bool Timeline::init(std::shared_ptr<const TimelineDescription> description) {
    if (!description || description->duration < 0) {
        return false;
    }
    description_ = std::move(description);
    speed_ = description_->speed;
    endFrame_ = description_->duration;
    return true;
}

// The key frames are shared, and speed starts again from the description, not from this timeline's
// setTimeSpeed.
Timeline* Timeline::clone() const {
    return create(description_);
}

// std::clamp needs a duration of at least 0, which init ensures.
int Timeline::clampFrame(int frame) const {
    return std::clamp(frame, 0, description_->duration);
}

int Timeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(position_ + kFrameSnap));
}

void Timeline::gotoFrameAndPause(int frame) {
    ++generation_;
    playing_ = false;
    position_ = clampFrame(frame);
    positioned_ = true;
    if (target_) {
        show(position_);
    }
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, description_->duration, loop);
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    ++generation_;
    startFrame_ = clampFrame(startFrame);
    // An end before the start gives a span of 0: start 50 with end 20 plays 50 to 50.
    endFrame_ = std::max(startFrame_, clampFrame(endFrame));
    loop_ = loop;
    playing_ = true;
    positioned_ = true;
    restart(startFrame_);
    if (target_) {
        show(position_);
    }
}

void Timeline::restart(double position) {
    position_ = position;
    // One before the start, so that an event on the start frame itself is still due.
    lastEventFrame_ = startFrame_ - 1;
}

void Timeline::pause() {
    ++generation_;
    playing_ = false;
}

void Timeline::resume() {
    // A play without looping that has reached its end stays stopped; only a new goto starts it
    // again.
    if (playing_ || !positioned_ || (!loop_ && position_ >= endFrame_)) {
        return;
    }
    ++generation_;
    playing_ = true;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bindTracks();
    if (positioned_) {
        show(position_);
    }
}

void Timeline::stop() {
    ++generation_;
    playing_ = false;
    boundTracks_.clear();
    Action::stop();
}

void Timeline::bindTracks() {
    boundTracks_.clear();
    for (const TrackDescription& track : description_->tracks) {
        if (Node* node = NodePath::find(target_, track.targetPath)) {
            boundTracks_.emplace_back(track, node);
        }
    }
}

void Timeline::show(double frame) {
    for (const TimelineTrack& track : boundTracks_) {
        track.apply(frame);
    }
}

void Timeline::step(float dt) {
    if (!playing_ || !target_) {
        return;
    }
    // A callback may drop the last other reference to this timeline.
    const RefPtr<Timeline> keepAlive = this;
    position_ += static_cast<double>(dt) * kFramesPerSecond * speed_;
    const double nearest = std::round(position_);
    if (std::abs(position_ - nearest) < kFrameSnap) {
        position_ = nearest;
    }
    // One long step can end several passes: looping 0 to 10, position 25 becomes 15 and then 5,
    // with the last-frame callback run twice.
    while (position_ >= endFrame_) {
        if (!reachEndFrame()) {
            return;
        }
    }
    show(position_);
    fireEventsUpTo(getCurrentFrame());
}

bool Timeline::reachEndFrame() {
    show(endFrame_);
    if (!fireEventsUpTo(endFrame_)) {
        return false;
    }
    if (lastFrameCallback_) {
        const std::uint64_t generation = generation_;
        // The copy keeps the function alive while it runs, even if it replaces or clears the
        // callback.
        const LastFrameCallback callback = lastFrameCallback_;
        callback();
        if (generation != generation_) {
            return false;
        }
    }
    if (!loop_) {
        playing_ = false;
        position_ = endFrame_;
        return false;
    }
    const int span = endFrame_ - startFrame_;
    // The overshoot carries into the next pass: looping 10 to 30, position 31.5 becomes 11.5.
    restart(position_ - span);
    // A one-frame loop ends a pass in every step, however long the step was.
    return span > 0;
}

bool Timeline::fireEventsUpTo(int frame) {
    // Frames passed with no callback set count as heard, so one set later does not receive their
    // events.
    if (!frameEventCallback_) {
        lastEventFrame_ = std::max(lastEventFrame_, frame);
        return true;
    }
    const std::uint64_t generation = generation_;
    for (const FrameEventDescription& event : description_->events) {
        if (event.frame <= lastEventFrame_ || event.frame > frame) {
            continue;
        }
        lastEventFrame_ = event.frame;
        const FrameEventCallback callback = frameEventCallback_;
        callback(event.name, event.frame);
        if (generation != generation_) {
            return false;
        }
    }
    lastEventFrame_ = std::max(lastEventFrame_, frame);
    return true;
}

// With a duration of 120, t = 0.25 shows frame 30; position_ and the events stay untouched.
void Timeline::update(float t) {
    if (target_) {
        show(static_cast<double>(t) * description_->duration);
    }
}

}  // namespace engine
