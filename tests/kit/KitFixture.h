#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/GameHarness.h"

namespace engine {
class Node;
class PushButton;
}  // namespace engine

// A tiny screen for testing the kit: a "Panel" with a "Spin" button that sends "spin" (showing
// the wait mask) and opens a message box when the answer is not ok, a "Decoration" that hears
// no touches and a "Covered" button under a swallowing "Cover". The wait-mask hooks add and
// remove a "MyNetworkLoadingMask" layer.
class KitFixture : public ::testing::Test {
protected:
    KitFixture();

    engine::PushButton* addButton(engine::Node* parent, const std::string& name, float x);
    // A layer named as the game's message box, holding its text and an "OK" button.
    void openMessageBox(const std::string& text);
    void closeMessageBox();

    GameHarness game_;
    engine::Scene* scene_ = nullptr;
    engine::PushButton* spin_ = nullptr;
    // "ok <json>" or "fail" for each answer to "spin", in order.
    std::vector<std::string> outcomes_;
};
