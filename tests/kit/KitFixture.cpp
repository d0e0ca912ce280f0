/*
 * Builds the small screen on which the kit's own tests run. A tap on "Spin" sends a request, its
 * answer is noted in outcomes_, and a failed one also opens a message box. The wait mask and the
 * message box are plain layers added to the running scene under the names the recorders look for.
 * Draw order is cover 10, message box 50, wait mask 100.
 */
#include "tests/kit/KitFixture.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/NetworkMaskHooks.h"
#include "net/Server.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/WaitMaskRecorder.h"

namespace {

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

}  // namespace

KitFixture::KitFixture() {
    // The hooks look up the running scene when they are called, so they can be installed before
    // there is one. The mask layer gets no touch listener, which lets tests tap again while it is
    // shown.
    NetworkMaskHooks::install(
        [] {
            runningScene()->addChild(engine::Layer::create(), 100, WaitMaskRecorder::kLayerName);
        },
        [] { runningScene()->removeChildByName(WaitMaskRecorder::kLayerName); });
    scene_ = game_.runScene(engine::Scene::create());
    engine::Node* panel = engine::Layer::create();
    scene_->addChild(panel, 0, "Panel");
    spin_ = addButton(panel, "Spin", 200.0f);
    spin_->addTargetWithActionForControlEvents(
        nullptr,
        [this](engine::Control*, engine::Control::EventType) {
            Server::connect(
                "spin", {{"bet", "1"}},
                [this](bool ok, const std::string& json) {
                    // The outcome is noted before the box opens, for good and failed answers
                    // alike.
                    outcomes_.push_back(ok ? "ok " + json : "fail");
                    if (!ok) {
                        openMessageBox("The connection was lost.");
                    }
                },
                true, false);
        },
        engine::Control::EventType::TouchUpInside);

    engine::Node* decoration = engine::Node::create();
    // It has an area to tap but no listener, so a touch there is claimed by nobody.
    decoration->setContentSize({100.0f, 100.0f});
    decoration->setPosition({500.0f, 300.0f});
    scene_->addChild(decoration, 0, "Decoration");

    addButton(scene_, "Covered", 800.0f);
    engine::Node* cover = engine::Node::create();
    cover->setContentSize({1366.0f, 768.0f});
    scene_->addChild(cover, 10, "Cover");
    // Hidden at first, because its listener would otherwise claim the taps meant for the buttons
    // below.
    cover->setVisible(false);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claims a touch without checking its position; together with swallowing, this keeps it from
    // the nodes underneath.
    swallow->setOnTouchBegan([](engine::Touch&, engine::EventTouch&) { return true; });
    game_.engine().director().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow,
                                                                                          cover);
    game_.stepFrames(1);
}

// All buttons share y = 300 and the size 160 by 80. The x positions 200, 500 and 800 used on this
// screen are far enough apart that no two of its targets overlap.
engine::PushButton* KitFixture::addButton(engine::Node* parent, const std::string& name, float x) {
    engine::PushButton* button = engine::PushButton::create();
    button->setPreferredSize({160.0f, 80.0f});
    button->setPosition({x, 300.0f});
    parent->addChild(button, 0, name);
    return button;
}

void KitFixture::openMessageBox(const std::string& text) {
    engine::Node* box = engine::Layer::create();
    box->addChild(engine::Label::createWithSystemFont(text, "PingFangSC-Regular", 24), 0, "Text");
    box->addChild(engine::PushButton::create("OK", "PingFangSC-Regular", 24), 0, "OK");
    runningScene()->addChild(box, 50, MessageBoxRecorder::kLayerName);
}

void KitFixture::closeMessageBox() {
    runningScene()->removeChildByName(MessageBoxRecorder::kLayerName);
}
