#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GameHarness.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// A running scene over the generated content (the sheets the reward popups draw from), a
// signed-in player and the coin flight's landing point set, as the top bar would.
class RewardsFixture : public ::testing::Test {
protected:
    RewardsFixture();
    ~RewardsFixture() override;

    // The record answer of "loadinfo" for the signed-in player with these record members.
    // `player` adds members to the record's player object (`"dailyReward":"1700000000"`).
    static std::string loadInfoAnswer(const std::string& bank = "0", const std::string& vip = "",
                                      const std::string& player = "");
    // The parameters of the last request to `endpoint`.
    protocol::ParameterMap lastParameters(const std::string& endpoint);
    // The text of the next message box not asked for yet, waiting up to `seconds` for it; ""
    // when none came.
    std::string awaitMessage(double seconds = 2.0);
    // How long the message box showing now stays, in seconds of virtual time.
    double messageSeconds();
    // Whether the coin flight's layer is over the scene.
    bool coinsFlying() const;
    // Runs until the coin flight has come and gone; whether it did.
    bool awaitCoinFlight();
    std::vector<std::string> messageTexts() { return game_.messageBoxes().texts(); }

    GameHarness game_;
    engine::Scene* scene_ = nullptr;

private:
    std::vector<std::string> savedSearchPaths_;
    std::size_t consumed_ = 0;
};
