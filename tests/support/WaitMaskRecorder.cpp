/*
 * Reduces the masks in the scene to one state per frame and logs only transitions. `clear()` keeps
 * the current state, so a mask already shown is not counted again.
 */
#include "tests/support/WaitMaskRecorder.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "tests/support/SceneSearch.h"

void WaitMaskRecorder::observe(engine::Scene& scene) {
    const std::vector<engine::Node*> masks = SceneSearch::named(scene, kLayerName);
    State now = masks.empty() ? State::Absent : State::Hidden;
    // One visible mask is enough, even beside hidden ones.
    if (std::any_of(masks.begin(), masks.end(),
                    [](const engine::Node* mask) { return SceneSearch::isShown(*mask); })) {
        now = State::Shown;
    }
    if (now != state_) {
        state_ = now;
        changes_.push_back(now);
    }
}

int WaitMaskRecorder::timesShown() const {
    return static_cast<int>(std::count(changes_.begin(), changes_.end(), State::Shown));
}
