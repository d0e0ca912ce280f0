/*
 * Opens the settings popup and works its rows, switches and buttons by node path, as a player
 * would. The switch tests follow a tap into the stored preferences and the audio volumes, and
 * restart the store to see that the state was really kept. The row tests check which popup or
 * platform call a tap leads to. Popups replace one another in the scene, so the list of child
 * names tells which one is open.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/ClearCacheLayer.h"
#include "account/LogoutLayer.h"
#include "account/RedeemLayer.h"
#include "account/SettingLayer.h"
#include "account/SettingRow.h"
#include "engine/text/Label.h"
#include "net/Server.h"
#include "tests/src/account/AccountFixture.h"
#include "ui/CommonUtils.h"
#include "ui/LumoControlSwitch.h"

namespace {

const std::string kRows = "SettingLayer/Window/";

class SettingLayerTest : public AccountFixture {
protected:
    SettingLayer* openSettings() { return open(SettingLayer::create()); }
    // Gives null when the row is absent or its node is not a switch. The tests use the result
    // unchecked, so ask only for rows that are shown.
    LumoControlSwitch* switchOf(int row) const {
        return dynamic_cast<LumoControlSwitch*>(
            game_.find(kRows + SettingRow::nameOf(row) + "/Switch"));
    }
    // Advances by the slide time so that the knob has come to rest before the next tap or check.
    bool tapSwitch(int row) {
        const bool tapped = game_.tap(kRows + SettingRow::nameOf(row) + "/Switch");
        game_.advance(LumoControlSwitch::kSlideSeconds);
        return tapped;
    }
    float effectsVolume() { return game_.engine().audio().getEffectsVolume(); }
    float musicVolume() { return game_.engine().audio().getBackgroundMusicVolume(); }
};

TEST_F(SettingLayerTest, TheSoundSwitchMutesAndRestoresEffectsAndMusicTogetherAndStoresBoth) {
    openSettings();
    ASSERT_TRUE(switchOf(SettingLayer::kSoundRow)->isOn());

    // Taken before the tap, so that only effects played from here on are compared.
    const std::size_t beforeOff = game_.soundMark();
    ASSERT_TRUE(tapSwitch(SettingLayer::kSoundRow));
    EXPECT_FALSE(CommonUtils::getSoundAvailable());
    EXPECT_FALSE(CommonUtils::getMusicAvailable());
    EXPECT_EQ(effectsVolume(), 0.0f);
    EXPECT_EQ(musicVolume(), 0.0f);
    // The click is played after the switch, at volume 0.
    EXPECT_EQ(game_.effectsPlayedSince(beforeOff), std::vector<std::string>{"click"});

    ASSERT_TRUE(tapSwitch(SettingLayer::kSoundRow));
    EXPECT_TRUE(CommonUtils::getSoundAvailable());
    EXPECT_TRUE(CommonUtils::getMusicAvailable());
    EXPECT_EQ(effectsVolume(), 1.0f);
    EXPECT_EQ(musicVolume(), 1.0f);

    // Off is not the state the test began with, so finding it after the restart shows that both
    // values were stored and not merely left at a default.
    ASSERT_TRUE(tapSwitch(SettingLayer::kSoundRow));
    game_.store().restart();
    EXPECT_FALSE(CommonUtils::getSoundAvailable());
    EXPECT_FALSE(CommonUtils::getMusicAvailable());
}

TEST_F(SettingLayerTest, TheScreenLockSwitchStoresItsStateAndLeavesTheSoundAlone) {
    openSettings();
    ASSERT_TRUE(switchOf(SettingLayer::kScreenLockRow)->isOn());

    ASSERT_TRUE(tapSwitch(SettingLayer::kScreenLockRow));
    // The restart comes between the tap and the check, so the value read is the stored one and not
    // a copy in memory.
    game_.store().restart();
    EXPECT_FALSE(Server::getPreventScreenLock());
    // Both switches share the same control class; a mixed-up row would show here as a muted sound.
    EXPECT_TRUE(CommonUtils::getSoundAvailable());
    EXPECT_EQ(effectsVolume(), 1.0f);

    ASSERT_TRUE(tapSwitch(SettingLayer::kScreenLockRow));
    EXPECT_TRUE(Server::getPreventScreenLock());
}

TEST_F(SettingLayerTest, TheSwitchesShowTheStoredStatesWithoutWritingAnything) {
    // Sound off with music on is a state the sound switch does not produce itself, since it sets
    // both together. It therefore reveals a popup that writes while it is only being built. The
    // values are set before opening, so that the switches start from them.
    CommonUtils::setSoundAvailable(false);
    CommonUtils::setMusicAvailable(true);
    Server::setPreventScreenLock(false);
    const std::size_t mark = game_.soundMark();

    openSettings();
    EXPECT_FALSE(switchOf(SettingLayer::kSoundRow)->isOn());
    EXPECT_FALSE(switchOf(SettingLayer::kScreenLockRow)->isOn());
    // Showing the state is no change: the music switch is not brought in line, nothing clicks.
    EXPECT_TRUE(CommonUtils::getMusicAvailable());
    EXPECT_TRUE(game_.effectsPlayedSince(mark).empty());
}

TEST_F(SettingLayerTest, WithoutFeedbackTheFifthRowIsTheCacheRowAndOpensTheCachePopupInPlace) {
    // The row layout depends on this, so the test stops at once where feedback is offered.
    ASSERT_FALSE(CommonUtils::canFeedback());
    openSettings();
    EXPECT_EQ(game_.find(kRows + SettingRow::nameOf(SettingLayer::kFeedbackRow)), nullptr);
    auto* label = dynamic_cast<engine::Label*>(
        game_.find(kRows + SettingRow::nameOf(SettingLayer::kClearCacheRow) + "/Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text("SettingItem_5"));
    // The first argument is the position counted from 0, the second the number of rows. Position 4
    // is the cache row among five rows but the feedback row among six, so a position must not be
    // taken for a row's identity.
    EXPECT_EQ(SettingLayer::rowIndexAt(4, 5), SettingLayer::kClearCacheRow);
    EXPECT_EQ(SettingLayer::rowIndexAt(4, 6), SettingLayer::kFeedbackRow);

    ASSERT_TRUE(game_.tap(kRows + SettingRow::nameOf(SettingLayer::kClearCacheRow)));
    // A single name in the list means that the settings are gone from the scene while the cache
    // popup is open.
    EXPECT_EQ(childNames(), std::vector<std::string>{ClearCacheLayer::kName});
}

TEST_F(SettingLayerTest, ATouchThatLeavesTheRowRemovesTheHighlightAndDoesNothing) {
    openSettings();
    engine::Node* row = game_.find(kRows + SettingRow::nameOf(SettingLayer::kClearCacheRow));
    ASSERT_NE(row, nullptr);
    const std::size_t mark = game_.soundMark();

    // The touch is split into press, move and release because a plain tap would end on the row and
    // open its popup.
    game_.engine().press(row);
    EXPECT_NE(row->getChildByName(SettingRow::kHighlightName), nullptr);
    // Carries the touch to a corner of the screen, off the row, before it is lifted.
    game_.engine().moveTouch({10.0f, 10.0f});
    game_.engine().release();

    EXPECT_EQ(row->getChildByName(SettingRow::kHighlightName), nullptr);
    EXPECT_EQ(childNames(), std::vector<std::string>{SettingLayer::kName});
    EXPECT_TRUE(game_.effectsPlayedSince(mark).empty());
}

TEST_F(SettingLayerTest, TheShareAndRateRowsReachTheCompanionClass) {
    openSettings();
    ASSERT_TRUE(game_.tap(kRows + SettingRow::nameOf(SettingLayer::kShareRow)));
    ASSERT_EQ(companion_->shared.size(), 1u);
    const std::string expected = "Come and spin with me in " + text("AppName") + "!";
    // Only the beginning of the shared text is fixed here; what follows it is left open. A shorter
    // text fails the comparison, as substr then returns just what there is.
    EXPECT_EQ(companion_->shared[0].substr(0, expected.size()), expected);

    ASSERT_TRUE(game_.tap(kRows + SettingRow::nameOf(SettingLayer::kRateRow)));
    EXPECT_EQ(companion_->marketVisits, 1);
    EXPECT_EQ(childNames(), std::vector<std::string>{SettingLayer::kName});
}

TEST_F(SettingLayerTest, TheAccountLineNamesTheStoredAccountKind) {
    // The last entry is a number with no name of its own in this table: it has to fall back to the
    // guest line instead of leaving the line empty.
    const std::pair<PassportType, const char*> cases[] = {
        {PassportType::Guest, "LoginedGuest"},
        {PassportType::QQ, "LoginedQQ"},
        {PassportType::WeChat, "LoginedWC"},
        {PassportType::Facebook, "LoginedFB"},
        {static_cast<PassportType>(7), "LoginedGuest"},
    };
    for (const auto& [type, key] : cases) {
        SCOPED_TRACE(key);
        // Stored before the popup is created, because the popup takes its line from the stored
        // kind.
        Server::setPassportType(type);
        SettingLayer* settings = open(SettingLayer::create());
        auto* line = dynamic_cast<engine::Label*>(game_.find(kRows + "AccountKind"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getString(), text(key));
        // Without the removal the next round would have two popups under the same path, and find
        // could return the line of the old one.
        settings->removeFromParentAndCleanup(true);
    }
}

TEST_F(SettingLayerTest, LogoutAndRedeemTakeThePlaceOfTheSettingsAndTheirCloseBringsThemBack) {
    openSettings();
    ASSERT_TRUE(game_.tap(kRows + "LogoutButton"));
    EXPECT_EQ(childNames(), std::vector<std::string>{LogoutLayer::kName});
    ASSERT_TRUE(game_.tap(std::string(LogoutLayer::kName) + "/Window/CancelButton"));
    // Closing the popup has to bring back exactly one settings popup, ready for the next button.
    EXPECT_EQ(childNames(), std::vector<std::string>{SettingLayer::kName});

    ASSERT_TRUE(game_.tap(kRows + "RedeemButton"));
    EXPECT_EQ(childNames(), std::vector<std::string>{RedeemLayer::kName});
    ASSERT_TRUE(game_.tap(std::string(RedeemLayer::kName) + "/Window/CloseButton"));
    EXPECT_EQ(childNames(), std::vector<std::string>{SettingLayer::kName});
}

}  // namespace
