/*
 * Raises and lowers a hold on a scene and counts what reaches it. The hold remembers the scene it
 * raised, so a later change of the running scene doesn't redirect the lowering.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "ui/HoldTarget.h"
#include "ui/OverlayHold.h"

namespace {

class CountingScene : public engine::Scene, public HoldTarget {
public:
    static CountingScene* create() {
        auto* scene = new CountingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void raiseHold() override { ++count; }
    // The count stops at zero, which would hide a surplus call; lowered counts every call and
    // reveals it.
    void lowerHold() override {
        count = count > 0 ? count - 1 : 0;
        ++lowered;
    }
    int count = 0;
    int lowered = 0;
};

TEST(OverlayHoldTest, AnOverlayLowersTheSceneItRaisedOnlyAndOnce) {
    engine::testing::Harness harness;
    CountingScene* game = CountingScene::create();
    harness.runScene(game);
    OverlayHold hold;
    hold.raise(game);
    // Raising twice still counts once, so a single lower is enough to bring the scene back to 0.
    hold.raise(game);
    EXPECT_EQ(game->count, 1);
    // Another scene runs meanwhile (the loading scene, a new game): the old one is lowered.
    CountingScene* other = CountingScene::create();
    harness.runScene(other);
    hold.lower();
    hold.lower();
    EXPECT_EQ(game->count, 0);
    EXPECT_EQ(game->lowered, 1);
    EXPECT_EQ(other->lowered, 0);
}

TEST(OverlayHoldTest, AnOverlayOverASceneThatDoesNotPauseLowersNothing) {
    engine::testing::Harness harness;
    engine::Scene* loading = engine::Scene::create();
    harness.runScene(loading);
    CountingScene* game = CountingScene::create();
    {
        // The inner scope destroys the hold while the game scene is running. As the loading scene
        // is no HoldTarget, nothing was raised, and the game must not be lowered in its place.
        OverlayHold hold;
        hold.raise(loading);
        EXPECT_FALSE(hold.isRaised());
        harness.runScene(game);
    }
    EXPECT_EQ(game->count, 0);
    EXPECT_EQ(game->lowered, 0);
}

}  // namespace
