#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "tests/support/GameHarness.h"

namespace engine {
class Scene;
}  // namespace engine

// The game and tournament screens on the generated content at hd resolution, in the game harness
// with a running scene, signed in at level 1, in English unless a test says otherwise.
class LayerFixture : public ::testing::Test {
protected:
    LayerFixture();
    ~LayerFixture() override;

    void useLanguage(const std::string& code);

    GameHarness game_;
    engine::Scene* scene_ = nullptr;
    engine::testing::LogCapture log_;

private:
    std::vector<std::string> savedSearchPaths_;
};
