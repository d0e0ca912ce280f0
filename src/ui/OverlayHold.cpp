/*
 * Pairs one raiseHold on the running scene with one releaseHold on that same scene.
 */
#include "ui/OverlayHold.h"

#include "engine/director/Director.h"
#include "ui/Holdable.h"

void OverlayHold::raise() {
    if (held_ != nullptr) {
        return;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* holdable = dynamic_cast<Holdable*>(running);
    if (holdable == nullptr) {
        return;
    }
    scene_ = running;
    held_ = holdable;
    held_->raiseHold();
}

void OverlayHold::release() {
    if (held_ == nullptr) {
        return;
    }
    Holdable* held = held_;
    // Cleared first so a nested release does nothing; scene_ goes last because it keeps `held`
    // alive during the call.
    held_ = nullptr;
    held->releaseHold();
    scene_ = nullptr;
}
