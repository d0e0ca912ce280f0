/*
 * Drives the redeem popup through a scripted server and checks its messages, requests and coin
 * animation. A credit runs in a fixed order: confirm sends the request, the answer starts a reload
 * of the player's record, the reload's end shows the amount, and the coins fly after
 * kSuccessSeconds. The tests break this chain at different points, by a refusal, an unreadable
 * amount, a missing login or a popup closed midway, and check what still happens. Game time moves
 * only when a test steps or advances it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/RedeemLayer.h"
#include "account/SettingLayer.h"
#include "engine/ui/EditBox.h"
#include "net/Server.h"
#include "tests/src/account/AccountFixture.h"
#include "ui/CoinPackage.h"

namespace {

const std::string kConfirm = std::string(RedeemLayer::kName) + "/Window/ConfirmButton";

class RedeemLayerTest : public AccountFixture {
protected:
    RedeemLayerTest() { layer_ = open(RedeemLayer::create()); }
    // Coins flown by one test would otherwise leave their shared instance to the next. This runs
    // before the base fixture is torn down.
    ~RedeemLayerTest() override { CoinPackage::destroyInstance(); }

    // The result says only that the button took the tap. It is true for an empty code as well,
    // although no request goes out then.
    bool confirm(const std::string& code) {
        layer_->getCodeInput()->setText(code);
        const bool tapped = game_.tap(kConfirm);
        game_.stepFrames(1);
        return tapped;
    }
    // A redeem answer with `members` after "status", echoing the request where asked.
    void answerRedeem(const std::string& members) {
        // The comma is already in place, so members must not be empty. An answer with another
        // status has to be scripted in a different way.
        game_.answerPending(RedeemLayer::kEndpoint,
                            ScriptedAnswer::json(R"({"status":"ok",)" + members + "}"));
        game_.stepFrames(1);
    }
    // Call it only after a confirm that sent a request, because the last request is read without a
    // check. The uid and lt are copied from that request so that the echo matches; only the amount
    // is the test's own.
    std::string credit(const std::string& coins) {
        const auto sent = game_.server().lastRequest(RedeemLayer::kEndpoint);
        return R"("result":"ok","uid":")" + sent->parameters.at("uid") + R"(","lt":")" +
               sent->parameters.at("lt") + R"(","coins":")" + coins + R"(")";
    }
    bool coinsFlying() const { return scene_->getChildByName(CoinPackage::kLayerName) != nullptr; }
    std::vector<std::string> messages() { return game_.messageBoxes().texts(); }

    RedeemLayer* layer_ = nullptr;
};

TEST_F(RedeemLayerTest, ACreditReloadsTheRecordShowsTheAmountThenFliesTheCoins) {
    ASSERT_TRUE(confirm("GIFT-2024"));
    const auto sent = game_.server().lastRequest(RedeemLayer::kEndpoint);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->parameters.at("uid"), GameHarness::kIdCode);
    EXPECT_EQ(sent->parameters.at("code"), "GIFT-2024");

    answerRedeem(credit("5000.500000"));
    // The credit is not announced yet, as the record reload is still waiting for its answer.
    EXPECT_TRUE(messages().empty());
    answerRecordLoad(GameHarness::kIdCode, "10000.500000");
    game_.stepFrames(1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Code redeemed! You received 5000.50 coins."});
    // The balance is the one in the reloaded record. Adding the 5000.5 to it once more would give
    // 15001.
    EXPECT_EQ(Server::getUserCoins(), 10000.5);
    EXPECT_FALSE(coinsFlying());

    // The extra tenth of a second carries the clock past the moment at which the coins start.
    game_.advance(RedeemLayer::kSuccessSeconds + 0.1);
    EXPECT_TRUE(coinsFlying());
}

TEST_F(RedeemLayerTest, RefusalsAndFailuresSayWhyAndCreditNothing) {
    struct Case {
        const char* label;
        ScriptedAnswer answer;
        const char* key;
    };
    const Case cases[] = {
        {"used", ScriptedAnswer::json(R"({"status":"ok","result":"used"})"), "RedeemCodeUsed"},
        {"unknown", ScriptedAnswer::json(R"({"status":"ok","result":"no"})"), "RedeemCodeNo"},
        {"refused", ScriptedAnswer::statusFail(), "RedeemFailed"},
        {"no connection", ScriptedAnswer::transportFailure(), "RedeemFailed"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        game_.messageBoxes().clear();
        // A standing answer is set before the tap, so the request needs no answerPending; runUntil
        // then waits up to a second of game time for the message.
        game_.answerEvery(RedeemLayer::kEndpoint, testCase.answer);
        ASSERT_TRUE(confirm("GIFT"));
        game_.runUntil([this] { return !messages().empty(); }, 1.0);
        EXPECT_EQ(messages(), std::vector<std::string>{text(testCase.key)});
        // Lets the refusal's time run out before the next case uses the same popup.
        game_.advance(RedeemLayer::kRefusalSeconds + 0.1);
    }
    // Only a credit reloads the record, so none of the four cases may have asked for it.
    EXPECT_EQ(game_.requestCount("loadinfo"), 0u);
}

TEST_F(RedeemLayerTest, CoinsThatDoNotParseAreAFailureNotACreditOfNothing) {
    ASSERT_TRUE(confirm("GIFT"));
    // The uid and lt are echoed correctly here, which leaves the amount as the only reason to
    // fail.
    answerRedeem(credit("lots"));
    EXPECT_EQ(messages(), std::vector<std::string>{text("RedeemFailed")});
    EXPECT_EQ(game_.requestCount("loadinfo"), 0u);
    // Waits as long as a success would take, so that coins flying late would be noticed too.
    game_.advance(RedeemLayer::kSuccessSeconds + 0.1);
    EXPECT_FALSE(coinsFlying());
}

TEST_F(RedeemLayerTest, AnEmptyCodeOrAMissingLoginSendsNothing) {
    ASSERT_TRUE(confirm(""));
    EXPECT_EQ(messages(), std::vector<std::string>{text("RedeemPlaceHolder")});
    game_.advance(RedeemLayer::kRefusalSeconds + 0.1);

    game_.signOut();
    ASSERT_TRUE(confirm("GIFT"));
    // The messages were not cleared in between, so the hint from the empty code is still first in
    // the list.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{text("RedeemPlaceHolder"), text("NeedServer")}));
    EXPECT_EQ(game_.requestCount(RedeemLayer::kEndpoint), 0u);
}

TEST_F(RedeemLayerTest, AnAnswerAfterThePopupClosedIsIgnored) {
    ASSERT_TRUE(confirm("GIFT"));
    const std::string members = credit("5");
    layer_->closeBtnTouchUpInside(nullptr, engine::Control::EventType::TouchUpInside);
    game_.stepFrames(1);

    // The request is still pending after the close, so its answer does arrive, but with no popup
    // left to act on it.
    answerRedeem(members);
    game_.stepFrames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(game_.requestCount("loadinfo"), 0u);
    EXPECT_EQ(childNames(), std::vector<std::string>{SettingLayer::kName});
}

TEST_F(RedeemLayerTest, ThePopupClosedDuringTheRecordReloadStillGetsItsMessageAndCoins) {
    ASSERT_TRUE(confirm("GIFT"));
    answerRedeem(credit("250"));
    // The pending reload shows that the credit was accepted before the popup is closed. From here
    // on the message and the coins must come about without the popup.
    ASSERT_EQ(game_.pendingIds("loadinfo").size(), 1u);
    layer_->closeBtnTouchUpInside(nullptr, engine::Control::EventType::TouchUpInside);
    game_.stepFrames(2);
    ASSERT_EQ(scene_->getChildByName(RedeemLayer::kName), nullptr);

    answerRecordLoad(GameHarness::kIdCode, "250.000000");
    game_.stepFrames(1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Code redeemed! You received 250.00 coins."});
    game_.advance(RedeemLayer::kSuccessSeconds + 0.1);
    EXPECT_TRUE(coinsFlying());
}

TEST_F(RedeemLayerTest, TheSuccessIsShownAlsoWhenTheReloadFails) {
    // Set before the confirm, so that the reload fails whenever it is asked for. The amount in the
    // message can then only come from the redeem answer.
    game_.answerEvery("loadinfo", ScriptedAnswer::transportFailure());
    ASSERT_TRUE(confirm("GIFT"));
    answerRedeem(credit("1.25"));
    game_.runUntil([this] { return !messages().empty(); }, 1.0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Code redeemed! You received 1.25 coins."});
}

TEST_F(RedeemLayerTest, EditingRaisesTheWindowAndHidesTheHintUntilItEndsEmpty) {
    engine::Node* hint = game_.find(std::string(RedeemLayer::kName) + "/Window/Placeholder");
    ASSERT_NE(hint, nullptr);
    layer_->editBoxEditingDidBegin(layer_->getCodeInput());
    game_.advance(RedeemLayer::kMoveSeconds + 0.05);
    EXPECT_FALSE(hint->isVisible());
    // The window's y goes from half of the layer's height to two thirds of it: for a height of
    // 768, from 384 to 512 and back again when editing ends.
    EXPECT_FLOAT_EQ(layer_->getWindow()->getPosition().y,
                    layer_->getContentSize().height * 2.0f / 3.0f);

    // No text was entered, so the edit ends empty and the hint has to return.
    layer_->editBoxEditingDidEnd(layer_->getCodeInput());
    game_.advance(RedeemLayer::kMoveSeconds + 0.05);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FLOAT_EQ(layer_->getWindow()->getPosition().y, layer_->getContentSize().height / 2.0f);
}

}  // namespace
