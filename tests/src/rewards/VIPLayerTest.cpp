/*
 * Drives the VIP popup through its life against a scripted server: loading, claiming, counting
 * down and reloading. VIPLayer::load() asks for "loadVIP" and the popup appears once the answer is
 * in; a claim, a countdown's end or a changed VIP record makes it ask again, and a good answer
 * puts a new popup in place of the old one. Answers are scripted by request number, so the first
 * reload is call 2. Each one has to be scripted before the step that sends its request.
 */
#include <string>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "rewards/VIPLayer.h"
#include "tests/src/rewards/RewardsFixture.h"
#include "ui/MessageBox.h"

namespace {

// Card0 shows type 1 of the answer and Card1 type 2.
const std::string kCard0 = std::string(VIPLayer::kName) + "/Window/Card0";
const std::string kCard1 = std::string(VIPLayer::kName) + "/Window/Card1";

std::string text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

class VIPLayerTest : public RewardsFixture {
protected:
    std::int64_t now() const { return Server::getServerTime(); }
    // A "loadVIP" answer with type 1 and type 2 at these times.
    std::string vipAnswer(std::int64_t expiration1, std::int64_t daily1,
                          std::int64_t expiration2 = 0, std::int64_t daily2 = 0) const {
        return R"({"status":"ok","uid":"K7Q2M9XA","info":[{"type":"1","expiration":")" +
               std::to_string(expiration1) + R"(","dailyreward":")" + std::to_string(daily1) +
               R"("},{"type":"2","expiration":")" + std::to_string(expiration2) +
               R"(","dailyreward":")" + std::to_string(daily2) + R"("}]})";
    }
    VIPLayer* open(const std::string& answer) {
        // Call numbers start at 1, so the next request is the count so far plus one.
        game_.answerCall("loadVIP", static_cast<int>(game_.requestCount("loadVIP")) + 1,
                         ScriptedAnswer::json(answer));
        VIPLayer::load();
        // Null comes back when no popup appears within a second. A popup that is already open
        // would end this wait at once, so open() suits the first one of a test.
        game_.runUntil([this] { return popup() != nullptr; }, 1.0);
        return popup();
    }
    VIPLayer* popup() const { return dynamic_cast<VIPLayer*>(game_.find(VIPLayer::kName)); }
    bool replaced(VIPLayer* old) {
        // Waits for a different popup and not just for one, because the old popup stays up until
        // the new answer arrives.
        return game_.runUntil([&] { return popup() != nullptr && popup() != old; }, 3.0);
    }
    engine::PushButton* getButton(const std::string& card) const {
        return dynamic_cast<engine::PushButton*>(game_.find(card + "/GetButton"));
    }
    std::string countdown(const std::string& card) const {
        auto* label = dynamic_cast<engine::Label*>(game_.find(card + "/Countdown/Time"));
        return label != nullptr ? label->getString() : "<none>";
    }
    // `digits` is the label's node name, "Days" or "WarningDays", so asking for one of them also
    // checks which digit style the card uses.
    std::string badge(const std::string& card, const std::string& digits) const {
        auto* label = dynamic_cast<engine::CharMapLabel*>(game_.find(card + "/Badge/" + digits));
        return label != nullptr ? label->getString() : "<none>";
    }
};

TEST_F(VIPLayerTest, AnActiveCardShowsItsDaysAndAClaimableButton) {
    // A daily time of 0 means never claimed, so both cards can be claimed.
    ASSERT_NE(open(vipAnswer(now() + 7 * 86400, 0, now() + 6 * 86400 + 23 * 3600, 0)), nullptr);
    EXPECT_EQ(badge(kCard0, "Days"), "8") << "7 days left, usual digits";
    EXPECT_EQ(badge(kCard1, "WarningDays"), "7") << "6 days 23 hours left, warning digits";
    ASSERT_NE(getButton(kCard0), nullptr);
    EXPECT_TRUE(getButton(kCard0)->isEnabled());
    EXPECT_EQ(game_.find(kCard0 + "/Countdown"), nullptr);
}

TEST_F(VIPLayerTest, AnInactiveCardHasNoDailyRowAndNoButton) {
    // Type 2 keeps its default expiration of 0, which counts as never held.
    ASSERT_NE(open(vipAnswer(now() - 1, 0)), nullptr);
    EXPECT_EQ(getButton(kCard0), nullptr);
    EXPECT_EQ(game_.find(kCard0 + "/DailyCoins"), nullptr);
    EXPECT_EQ(badge(kCard0, "Days"), "30");
    EXPECT_EQ(getButton(kCard1), nullptr) << "type 2 never held";
}

TEST_F(VIPLayerTest, ExpirationExactlyNowIsTheLastActiveDay) {
    ASSERT_NE(open(vipAnswer(now(), 0)), nullptr);
    EXPECT_EQ(badge(kCard0, "WarningDays"), "1");
    EXPECT_NE(getButton(kCard0), nullptr);
}

TEST_F(VIPLayerTest, AClaimFliesTheCoinsReloadsAndRebuilds) {
    VIPLayer* first = open(vipAnswer(now() + 86400, 0));
    ASSERT_NE(first, nullptr);
    game_.answerEvery(
        "vipdaily",
        ScriptedAnswer::json(R"({"status":"ok","uid":"K7Q2M9XA","lt":"{{lt}}","coins":"500"})"));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer()));
    // The second answer gives the current time as the claim time, which is what disables the
    // button in the rebuilt popup.
    game_.answerCall("loadVIP", 2, ScriptedAnswer::json(vipAnswer(now() + 86400, now())));
    ASSERT_TRUE(game_.tap(kCard0 + "/GetButton"));
    EXPECT_TRUE(awaitCoinFlight());
    ASSERT_TRUE(replaced(first));
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u);
    ASSERT_NE(getButton(kCard0), nullptr);
    EXPECT_FALSE(getButton(kCard0)->isEnabled()) << "claimed: greyed until tomorrow";
    // The coin flight and the reload use up some of the 24 hours, so the seconds are left out of
    // the comparison.
    EXPECT_EQ(countdown(kCard0).substr(0, 6), "23:59:") << "a day after the claim";
}

TEST_F(VIPLayerTest, AClaimWhoseAnswerNamesAnotherPlayerFails) {
    VIPLayer* first = open(vipAnswer(now() + 86400, 0));
    ASSERT_NE(first, nullptr);
    game_.answerEvery("vipdaily", ScriptedAnswer::json(R"({"status":"ok","uid":"Z9Z9Z9Z9"})"));
    ASSERT_TRUE(game_.tap(kCard0 + "/GetButton"));
    EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
    EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1);
    EXPECT_FALSE(coinsFlying());
    EXPECT_EQ(popup(), first);
}

TEST_F(VIPLayerTest, TheCountdownReachingZeroReloadsThePopup) {
    // The claim was 86398 seconds ago, so 2 of the 86400 remain. No tap follows: the reload comes
    // from the countdown alone, inside the 3 seconds that replaced() waits.
    VIPLayer* first = open(vipAnswer(now() + 86400, now() - 86400 + 2));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(countdown(kCard0), "00:00:02");
    game_.answerCall("loadVIP", 2, ScriptedAnswer::json(vipAnswer(now() + 86400, 0)));
    ASSERT_TRUE(replaced(first));
    EXPECT_TRUE(getButton(kCard0)->isEnabled());
}

TEST_F(VIPLayerTest, AFailedReloadLeavesThePopupAbleToReloadAgain) {
    VIPLayer* first = open(vipAnswer(now() + 86400, now() - 86400 + 1));
    ASSERT_NE(first, nullptr);
    game_.answerCall("loadVIP", 2, ScriptedAnswer::transportFailure());
    // The countdown needs a second before the failing request is even sent, hence a longer wait
    // than the default.
    EXPECT_EQ(awaitMessage(3.0), text("LoadInfoFailed")) << "the countdown's reload failed";
    EXPECT_EQ(popup(), first);
    EXPECT_FALSE(first->isRefreshing());
    game_.answerCall("loadVIP", 3, ScriptedAnswer::json(vipAnswer(now() + 86400, 0)));
    // This works only if the failure ended the earlier reload; a popup still marked as refreshing
    // would not send call 3.
    first->refresh();
    ASSERT_TRUE(replaced(first));
}

TEST_F(VIPLayerTest, TheVIPEventReloadsOnlyWhenTheRecordsVIPInfoChanged) {
    // Set before the popup opens, so that this is the value it compares later ones with.
    Server::setVIPInfo("1|1700000000");
    VIPLayer* first = open(vipAnswer(now() + 86400, 0));
    ASSERT_NE(first, nullptr);
    Server::setVIPInfo("1|1700000000");  // every record load sets it again
    game_.stepFrames(3);
    EXPECT_EQ(game_.requestCount("loadVIP"), 1u);

    game_.answerCall("loadVIP", 2, ScriptedAnswer::json(vipAnswer(now() + 2 * 86400, 0)));
    Server::setVIPInfo("1|1800000000");
    // Two reasons to reload now fall together. The total below must be 2, the opening request and
    // one reload; a third would mean the second reason was not held back.
    first->refresh();  // a countdown ending in the same frame
    ASSERT_TRUE(replaced(first));
    game_.stepFrames(3);
    EXPECT_EQ(game_.requestCount("loadVIP"), 2u) << "one reload only";
}

TEST_F(VIPLayerTest, LoadingNeedsTheServerTime) {
    // A server time of 0 means unknown, and load() refuses before it sends anything.
    Server::setServerTime(0);
    VIPLayer::load();
    EXPECT_EQ(awaitMessage(), text("NeedServer"));
    EXPECT_EQ(game_.requestCount("loadVIP"), 0u);
}

}  // namespace
