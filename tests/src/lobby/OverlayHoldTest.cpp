/*
 * Pins down how an OverlayHold pairs its raise and release on the scene it was raised over. The
 * tests run a scene that counts both calls, then use the hold directly, without a popup around it.
 * The hold remembers that scene, so a later release goes there even when another scene is running.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/Holdable.h"
#include "ui/OverlayHold.h"

namespace {

// A scene that counts its holds as the slot game does, and records every release.
class HoldableScene : public engine::Scene, public Holdable {
public:
    static HoldableScene* create() { return engine::createAutoreleased<HoldableScene>(); }
    void raiseHold() override { ++holdCount; }
    void releaseHold() override {
        --holdCount;
        ++releases;
    }
    int holdCount = 0;
    // Kept apart from holdCount, because a balanced count alone would not reveal an extra raise
    // and release pair.
    int releases = 0;
};

class OverlayHoldTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
};

TEST_F(OverlayHoldTest, AnOverlayRaisesTheHoldableSceneOnceAndReleasesItOnce) {
    HoldableScene* game = HoldableScene::create();
    harness_.runScene(game);
    OverlayHold hold;
    hold.raise();
    // The second raise has to be ignored: the count stays 1, and the two releases below lower it
    // only once.
    hold.raise();
    EXPECT_EQ(game->holdCount, 1);
    EXPECT_TRUE(hold.isHolding());
    hold.release();
    hold.release();
    EXPECT_EQ(game->holdCount, 0);
    EXPECT_EQ(game->releases, 1);
    EXPECT_FALSE(hold.isHolding());
}

TEST_F(OverlayHoldTest, OverAnotherSceneNothingIsHeldAndNothingReleased) {
    harness_.runScene(engine::Scene::create());
    OverlayHold hold;
    // A plain scene is not Holdable, so nothing is held and the release afterwards must do
    // nothing.
    hold.raise();
    EXPECT_FALSE(hold.isHolding());
    hold.release();
}

TEST_F(OverlayHoldTest, AHoldRaisedOnOneSceneReleasesThatSceneAfterTheSceneChanged) {
    // The counted reference keeps the first scene readable after it has been replaced.
    const engine::RefPtr<HoldableScene> first(HoldableScene::create());
    harness_.runScene(first.get());
    OverlayHold hold;
    hold.raise();
    const engine::RefPtr<HoldableScene> second(HoldableScene::create());
    harness_.runScene(second.get());
    second->raiseHold();  // the new scene's own overlay

    hold.release();
    EXPECT_EQ(first->holdCount, 0);
    EXPECT_EQ(first->releases, 1);
    EXPECT_EQ(second->holdCount, 1);
    EXPECT_EQ(second->releases, 0);
}

TEST_F(OverlayHoldTest, AnOverlayThatGoesWhileHoldingReleasesItsScene) {
    HoldableScene* game = HoldableScene::create();
    harness_.runScene(game);
    {
        // The inner scope ends the hold's life, so its destructor has to do the release.
        OverlayHold hold;
        hold.raise();
    }
    EXPECT_EQ(game->holdCount, 0);
}

}  // namespace
