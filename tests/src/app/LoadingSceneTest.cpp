/*
 * Drives the loading scene on the harness's simulated clock and checks when it calls the function
 * that builds the next scene, and what stays on screen if there is no next scene. The build
 * functions count their calls in builds_, so a test can tell a late build from a repeated one.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/LoadingScene.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "ui/MessageBox.h"

namespace {

class LoadingSceneTest : public ::testing::Test {
protected:
    engine::Scene* running() const { return harness_.director().getRunningScene(); }

    engine::testing::Harness harness_;
    engine::testing::LogCapture log_;
    int builds_ = 0;
};

TEST_F(LoadingSceneTest, BuildsTheNextSceneOnceATenthOfASecondAfterItsEntranceThenShowsIt) {
    const engine::RefPtr<engine::Scene> next = engine::Scene::create();
    LoadingScene::replaceWith([this, next] {
        // The lambda holds its own reference to the scene, so the raw pointer it returns stays
        // valid until the director takes over.
        ++builds_;
        return next.get();
    });
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);

    // 0.09 s stays short of the tenth of a second; the 0.03 s below bring the clock to 0.12 s,
    // past it.
    harness_.advance(0.09);
    EXPECT_EQ(builds_, 0);
    EXPECT_EQ(running(), loading);

    harness_.advance(0.03);
    EXPECT_EQ(builds_, 1);
    EXPECT_EQ(running(), next.get());
    // A further second shows that the build is not scheduled again.
    harness_.advance(1.0);
    EXPECT_EQ(builds_, 1);
}

TEST_F(LoadingSceneTest, ASceneThatFailsToBuildLeavesTheLoadingSceneWithAMessage) {
    LoadingScene::replaceWith([this]() -> engine::Scene* {
        ++builds_;
        return nullptr;
    });
    engine::Scene* loading = running();

    harness_.advance(0.5);
    EXPECT_EQ(builds_, 1);
    EXPECT_EQ(running(), loading);
    EXPECT_TRUE(log_.contains("could not be built"));
    EXPECT_NE(harness_.findNode(MessageBox::kNodeName), nullptr);
}

TEST_F(LoadingSceneTest, ALoadingSceneWithoutAFunctionStaysAndSaysSo) {
    LoadingScene* loading = LoadingScene::create();
    harness_.runScene(loading);

    harness_.advance(0.5);
    EXPECT_EQ(running(), loading);
    EXPECT_TRUE(log_.contains("without a loading function"));
}

}  // namespace
