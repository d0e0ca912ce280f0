#include "ui/OverlayHold.h"

#include "ui/HoldTarget.h"

void OverlayHold::raise(engine::Scene* scene) {
    if (scene_ != nullptr) {
        return;
    }
    auto* target = dynamic_cast<HoldTarget*>(scene);
    if (target == nullptr) {
        return;
    }
    scene_ = scene;
    target->raiseHold();
}

void OverlayHold::lower() {
    if (scene_ == nullptr) {
        return;
    }
    // Cleared first: lowering may let the scene spin on, which may close this overlay again.
    engine::RefPtr<engine::Scene> scene = std::move(scene_);
    scene_ = nullptr;
    dynamic_cast<HoldTarget*>(scene.get())->lowerHold();
}
