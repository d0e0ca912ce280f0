#pragma once

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

// A full-screen layer that stands for the screen behind a modal node: it claims and counts
// every touch that reaches it.
class TouchProbe {
public:
    explicit TouchProbe(engine::Scene& scene) {
        engine::LayerColor* layer = engine::LayerColor::create({0, 0, 0, 0});
        scene.addChild(layer);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setOnTouchBegan([this](engine::Touch&, engine::EventTouch&) {
            ++touches_;
            return true;
        });
        engine::Director::getInstance()
            ->getEventDispatcher()
            .addEventListenerWithSceneGraphPriority(listener, layer);
    }

    int touches() const { return touches_; }

private:
    int touches_ = 0;
};
