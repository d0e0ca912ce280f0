#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/GameHarness.h"

// The account popups over a plain running scene, with the generated pictures and string tables
// and a signed-in player.
class AccountFixture : public ::testing::Test {
protected:
    AccountFixture();
    ~AccountFixture() override;

    // Adds `popup` to the running scene and returns it.
    template <typename Popup>
    Popup* open(Popup* popup) {
        EXPECT_NE(popup, nullptr);
        scene_->addChild(popup);
        game_.stepFrames(1);
        return popup;
    }
    // The string table's text of `key`, as the message box shows it.
    static std::string text(const std::string& key);
    // The names of the running scene's children, in order.
    std::vector<std::string> childNames() const;
    // Answers the pending "login" with `uid` and the "lt" it was sent with.
    void answerLogin(const std::string& uid);
    void answerRecordLoad(const std::string& uid, const std::string& coins);

    GameHarness game_;
    engine::Scene* scene_ = nullptr;

private:
    std::vector<std::string> savedSearchPaths_;
};
