#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameInfo.h"
#include "game/GameScene.h"
#include "tests/support/GameHarness.h"

// The game scene of theme 1 (12 symbols, 50 lines, bets 0.1 to 5) on the generated content,
// signed in with 1000 coins, against the scripted server: no pending spins and a record reload
// that fails (which changes nothing) unless a test scripts otherwise.
class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr double kCoins = 1000.0;
    static constexpr double kReelsSeconds = 4.2;
    static const GameInfo kTheme1;

    GameSceneFixture();
    ~GameSceneFixture() override;

    // Opens the scene (the pending query of its entry answered) and returns it.
    GameScene* open(const GameInfo& info = kTheme1);
    // A spin answer: `symbols` (15), the winning `lines`, the prize and further members.
    static std::string spinAnswer(const std::vector<int>& symbols, const std::vector<int>& lines,
                                  const std::string& prize, const std::string& extra = "");
    static std::vector<int> plainSymbols();
    // Runs until the running spin rests or continues; the seconds it took at most.
    bool runUntilRest(double seconds = 20.0);
    std::string warningMessage() const;
    bool warningShown() const;

    GameHarness game_;
    GameScene* scene_ = nullptr;

private:
    std::vector<std::string> savedSearchPaths_;
};
