/*
 * Compares the boxes found in the scene each frame with those already seen, and reads the text of
 * the new ones at once. `present_` decides what is new, while `boxes_` is the log that tests read.
 * Clearing the log leaves `present_` alone, so a box still on screen is not recorded a second
 * time.
 */
#include "tests/support/MessageBoxRecorder.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Control.h"
#include "tests/support/SceneSearch.h"

namespace {

bool isLabel(const engine::Node& node) {
    return dynamic_cast<const engine::Label*>(&node) != nullptr;
}

bool isControl(const engine::Node& node) {
    return dynamic_cast<const engine::Control*>(&node) != nullptr;
}

std::string textOf(const engine::Node* node) {
    // The cast is unchecked: pass only nodes that `isLabel` accepted.
    return static_cast<const engine::Label*>(node)->getString();
}

}  // namespace

void MessageBoxRecorder::observe(engine::Scene& scene) {
    const std::vector<engine::Node*> inScene = SceneSearch::named(scene, kLayerName);
    // Boxes that left are forgotten first, so one that is later put back counts as a new box.
    std::erase_if(present_, [&inScene](const engine::RefPtr<engine::Node>& box) {
        return std::find(inScene.begin(), inScene.end(), box.get()) == inScene.end();
    });
    for (engine::Node* box : inScene) {
        const bool known = std::any_of(present_.begin(), present_.end(),
                                       [box](const auto& seen) { return seen.get() == box; });
        if (!known) {
            present_.emplace_back(box);
            boxes_.push_back(read(*box));
        }
    }
}

std::vector<std::string> MessageBoxRecorder::texts() const {
    std::vector<std::string> texts;
    for (const Box& box : boxes_) {
        texts.push_back(box.text);
    }
    return texts;
}

MessageBoxRecorder::Box MessageBoxRecorder::read(engine::Node& box) {
    Box read;
    for (const engine::Node* label :
         SceneSearch::matching(box, isLabel, [](const engine::Node&) { return true; })) {
        read.labels.push_back(textOf(label));
    }
    // The walk stops at controls, so a title nested at any depth inside a button is left out. A
    // box without other labels keeps an empty text.
    const std::vector<engine::Node*> outsideControls = SceneSearch::matching(
        box, isLabel, [](const engine::Node& node) { return !isControl(node); });
    if (!outsideControls.empty()) {
        read.text = textOf(outsideControls.front());
    }
    return read;
}
