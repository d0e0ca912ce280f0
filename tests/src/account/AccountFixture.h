#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/JavaClassProvider.h"
#include "engine/scene/Scene.h"
#include "tests/support/GameHarness.h"

// Stands in for the companion class: the harness's device identifier, and what is shared and
// rated.
class CompanionClass : public engine::JavaClassProvider {
public:
    std::optional<engine::JavaValue> callStaticMethod(
        std::string_view method, std::string_view signature,
        std::span<const engine::JavaValue> arguments) override;

    std::vector<std::string> shared;
    int marketVisits = 0;
};

// The account popups over a plain running scene, with the generated pictures and string tables,
// the companion class and a signed-in player.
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
    std::shared_ptr<CompanionClass> companion_ = std::make_shared<CompanionClass>();
    engine::Scene* scene_ = nullptr;

private:
    std::vector<std::string> savedSearchPaths_;
};
