/*
 * Plays the bank popup through the game harness: a test scripts the server's answers, loads or
 * taps, runs frames and then inspects nodes, messages and request counts. Opening sends
 * "loadBank", and a successful "bankcash" leads to a "loadinfo" request and a second "loadBank"
 * that replaces the popup. Answers are scripted by call number, so they must be set before the
 * action that sends the call. A changed popup pointer is the sign of a rebuild, an unchanged one
 * that the popup was left alone.
 */
#include <string>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "tests/src/rewards/RewardsFixture.h"
#include "ui/MessageBox.h"

namespace {

const std::string kCard0 = std::string(BankLayer::kName) + "/Window/Card0";
// Depends on kCard0, which is initialised first because it is defined above in the same file.
const std::string kCash0 = kCard0 + "/CashButton";

std::string text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

std::string bankAnswer(const std::string& info, const std::string& uid = GameHarness::kIdCode) {
    // `info` is placed between the array brackets as it is, so it is a comma-separated run of
    // objects, or "" for an empty array.
    return R"({"status":"ok","uid":")" + uid + R"(","info":[)" + info + "]}";
}

class BankLayerTest : public RewardsFixture {
protected:
    // Opens the bank with `answer` to "loadBank"; the popup, or null.
    BankLayer* open(const std::string& answer) {
        // Call numbers start at 1, so the next call is the count so far plus one: 0 + 1 on the
        // first opening.
        game_.answerCall("loadBank", static_cast<int>(game_.requestCount("loadBank")) + 1,
                         ScriptedAnswer::json(answer));
        BankLayer::load();
        // The wait ends as soon as a popup exists, so an earlier one still open would be returned
        // at once. If none appears in time, the lookup below gives null.
        game_.runUntil([this] { return popup() != nullptr; }, 1.0);
        return popup();
    }
    BankLayer* popup() const { return dynamic_cast<BankLayer*>(game_.find(BankLayer::kName)); }
    std::string amount(int card) const {
        engine::Node* node = game_.find(std::string(BankLayer::kName) + "/Window/Card" +
                                        std::to_string(card) + "/Rules/Balance/Amount");
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            return label->getString();
        }
        auto* digits = dynamic_cast<engine::CharMapLabel*>(node);
        return digits != nullptr ? digits->getString() : "<none>";
    }
    std::string caption(int card) const {
        auto* label =
            dynamic_cast<engine::Label*>(game_.find(std::string(BankLayer::kName) + "/Window/Card" +
                                                    std::to_string(card) + "/Rules/Caption"));
        return label != nullptr ? label->getString() : "<none>";
    }
};

TEST_F(BankLayerTest, AnEmptyInfoShowsBothBanksInactiveWithTheirDefaultAmounts) {
    ASSERT_NE(open(bankAnswer("")), nullptr);
    EXPECT_EQ(amount(0), "5000");
    EXPECT_EQ(amount(1), "15000");
    EXPECT_EQ(caption(0), text("DefaultStore"));
    EXPECT_EQ(game_.find(kCash0), nullptr) << "an inactive bank has no cash button";
    EXPECT_EQ(game_.find(std::string(BankLayer::kName) + "/Window/Card1/CashButton"), nullptr);
}

TEST_F(BankLayerTest, AnActiveBankShowsItsBalanceWithTwoDecimals) {
    // Types "1" and "2" appear on cards 0 and 1. A balance of "0" still counts as active and shows
    // "0.00", not the default amount that a bank absent from the info gets.
    ASSERT_NE(open(bankAnswer(R"({"type":"1","balance":"1234.5"},{"type":"2","balance":"0"})")),
              nullptr);
    EXPECT_EQ(amount(0), "1234.50");
    EXPECT_EQ(amount(1), "0.00");
    EXPECT_NE(caption(0), text("DefaultStore"));
    EXPECT_NE(game_.find(kCash0), nullptr);
}

TEST_F(BankLayerTest, AFailedLoadShowsNoPopup) {
    const std::pair<const char*, ScriptedAnswer> cases[] = {
        {"status fail", ScriptedAnswer::statusFail()},
        {"transport failure", ScriptedAnswer::transportFailure()},
        {"another player", ScriptedAnswer::json(bankAnswer("", "Z9Z9Z9Z9"))},
        {"no info", ScriptedAnswer::json(R"({"status":"ok","uid":"K7Q2M9XA"})")},
    };
    for (const auto& [name, answer] : cases) {
        // The count is read again for each row, so the answer is attached to the request this row
        // is about to send.
        game_.answerCall("loadBank", static_cast<int>(game_.requestCount("loadBank")) + 1, answer);
        BankLayer::load();
        EXPECT_EQ(awaitMessage(), text("LoadInfoFailed")) << name;
        EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1) << name;
        EXPECT_EQ(popup(), nullptr) << name;
    }
}

TEST_F(BankLayerTest, LoadingIsRefusedWithoutServerTimeOrLogin) {
    Server::setServerTime(0);
    BankLayer::load();
    EXPECT_EQ(awaitMessage(), text("NeedServer"));
    // Signing in again restores the server time cleared above, which leaves the empty ID code as
    // the only reason for the second refusal.
    game_.signIn();
    Server::setIDCode("");
    BankLayer::load();
    EXPECT_EQ(awaitMessage(), text("NeedLogin"));
    EXPECT_EQ(game_.requestCount("loadBank"), 0u);
}

TEST_F(BankLayerTest, AZeroBalanceIsRefusedWithBankLessAndNothingSent) {
    // A bank with balance 0 is active and so has a cash button to tap; the refusal comes from the
    // tap, before any "bankcash" request.
    ASSERT_NE(open(bankAnswer(R"({"type":"1","balance":"0"})")), nullptr);
    ASSERT_TRUE(game_.tap(kCash0));
    EXPECT_EQ(awaitMessage(), text("BankLess"));
    EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1);
    EXPECT_EQ(game_.requestCount("bankcash"), 0u);
}

TEST_F(BankLayerTest, CashingFliesTheCoinsReloadsTheRecordAndRebuildsThePopup) {
    BankLayer* first = open(bankAnswer(R"({"type":"1","balance":"250"})"));
    ASSERT_NE(first, nullptr);
    game_.answerEvery(
        "bankcash",
        ScriptedAnswer::json(R"({"status":"ok","uid":"K7Q2M9XA","lt":"{{lt}}","coins":"250"})"));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer("1")));
    // Opening used call 1, so this answers the reload after cashing. Its zero balance is what the
    // rebuilt card must show.
    game_.answerCall("loadBank", 2,
                     ScriptedAnswer::json(bankAnswer(R"({"type":"1","balance":"0"})")));
    // Taken before the tap, so that the first effect after the mark is the click and not an
    // earlier sound.
    const std::size_t mark = game_.soundMark();
    ASSERT_TRUE(game_.tap(kCash0));
    EXPECT_EQ(game_.effectsPlayedSince(mark).front(), "click");
    EXPECT_TRUE(awaitCoinFlight());
    // `first` may already be destroyed here, so it is only compared as an address and must not be
    // dereferenced.
    ASSERT_TRUE(game_.runUntil([&] { return popup() != nullptr && popup() != first; }, 3.0));
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u);
    EXPECT_EQ(amount(0), "0.00");
    EXPECT_EQ(Server::getUserCoins(), 9000.0);
}

TEST_F(BankLayerTest, AFailedCashLeavesThePopupAsItIs) {
    BankLayer* first = open(bankAnswer(R"({"type":"2","balance":"10"})"));
    ASSERT_NE(first, nullptr);
    // The status is "ok" but the uid is another player's, so the refusal rests on the contents of
    // the answer and not on its status.
    game_.answerEvery("bankcash", ScriptedAnswer::json(R"({"status":"ok","uid":"Z9Z9Z9Z9"})"));
    ASSERT_TRUE(game_.tap(std::string(BankLayer::kName) + "/Window/Card1/CashButton"));
    EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
    EXPECT_FALSE(coinsFlying());
    EXPECT_EQ(popup(), first);
    EXPECT_EQ(game_.requestCount("loadinfo"), 0u);
}

TEST_F(BankLayerTest, AFailedReloadLetsThePopupReloadAgain) {
    BankLayer* first = open(bankAnswer(""));
    ASSERT_NE(first, nullptr);
    game_.answerCall("loadBank", 2, ScriptedAnswer::statusFail());
    first->refresh();
    EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
    EXPECT_EQ(popup(), first) << "the old popup stays";
    // The flag has to be down again after a failure, as the second refresh() below must be able to
    // send call 3.
    EXPECT_FALSE(first->isRefreshing());
    game_.answerCall("loadBank", 3,
                     ScriptedAnswer::json(bankAnswer(R"({"type":"1","balance":"3"})")));
    first->refresh();
    ASSERT_TRUE(game_.runUntil([&] { return popup() != nullptr && popup() != first; }, 2.0));
    EXPECT_EQ(amount(0), "3.00");
}

TEST_F(BankLayerTest, TheActivationEventReloadsOnlyWhenTheBankStateChanged) {
    // Sets the starting state before the popup opens, so that setting false again below is no
    // change.
    Server::setBankActive(false);
    BankLayer* first = open(bankAnswer(""));
    ASSERT_NE(first, nullptr);
    Server::setBankActive(false);  // every record load sets it again
    game_.stepFrames(3);
    EXPECT_EQ(game_.requestCount("loadBank"), 1u) << "no reload behind a spin's record load";

    game_.answerCall("loadBank", 2,
                     ScriptedAnswer::json(bankAnswer(R"({"type":"1","balance":"0"})")));
    // Only the first of these two calls changes the state. The total of 2 below is the opening
    // plus one reload.
    Server::setBankActive(true);
    Server::setBankActive(true);
    ASSERT_TRUE(game_.runUntil([&] { return popup() != nullptr && popup() != first; }, 2.0));
    EXPECT_EQ(game_.requestCount("loadBank"), 2u) << "one reload for the change";
}

TEST_F(BankLayerTest, AnAnswerAfterThePopupClosedIsIgnored) {
    ASSERT_NE(open(bankAnswer(R"({"type":"1","balance":"5"})")), nullptr);
    game_.answerEvery(
        "bankcash",
        ScriptedAnswer::json(R"({"status":"ok","uid":"K7Q2M9XA","coins":"5"})").lateByFrames(30));
    ASSERT_TRUE(game_.tap(kCash0));
    // The popup goes while the cash request is still open. The answer is 30 frames late and 60 are
    // stepped, so it does arrive within the test, and must bring neither coins nor a message.
    popup()->removeFromParentAndCleanup(true);
    game_.stepFrames(60);
    EXPECT_FALSE(coinsFlying());
    EXPECT_TRUE(game_.messageBoxes().boxes().empty());
}

}  // namespace
