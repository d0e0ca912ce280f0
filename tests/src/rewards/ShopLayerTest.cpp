/*
 * Plays the shop's daily offer against a scripted server. A tap on the offer sends "reward"; an
 * accepted answer starts the coin flight and a "loadinfo" request, whose record leads to a new
 * shop in place of the old one. The tests keep the first shop's pointer and compare it with the
 * shop now in the scene to tell a rebuilt shop from an untouched one. Server state is static, so
 * each test sets the daily reward time before it opens a shop.
 */
#include <string>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/scene/Scene.h"
#include "net/Server.h"
#include "rewards/ShopLayer.h"
#include "tests/src/rewards/RewardsFixture.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

const std::string kDaily = std::string(ShopLayer::kName) + "/Window/Offer1";

std::string text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// A claim is accepted when uid names the signed-in player and lt repeats the request's own value,
// which is what {{lt}} stands for here.
const std::string kRewarded = R"({"status":"ok","uid":"K7Q2M9XA","lt":"{{lt}}","coins":"1000"})";

class ShopLayerTest : public RewardsFixture {
protected:
    ShopLayer* open() {
        ShopLayer* shop = ShopLayer::create();
        scene_->addChild(shop);
        game_.stepFrames(1);
        return shop;
    }
    // Looks the shop up anew on each call, so it follows a rebuild and gives null once the shop
    // has left the scene.
    ShopLayer* shop() const { return dynamic_cast<ShopLayer*>(game_.find(ShopLayer::kName)); }
    std::int64_t now() const { return Server::getServerTime(); }
};

TEST_F(ShopLayerTest, TheDailyOfferReturnsAfterExactlyADay) {
    // A day is 86400 seconds: at 86399 the offer is still absent, at 86400 it is back.
    Server::setDailyReward(now() - 86399);
    open();
    EXPECT_EQ(game_.find(kDaily), nullptr);
    EXPECT_EQ(game_.find(std::string(ShopLayer::kName) + "/Window/Separator"), nullptr)
        << "no offer: only the frame, title and close button";
    shop()->removeFromParent();

    Server::setDailyReward(now() - 86400);
    open();
    engine::Node* daily = game_.find(kDaily);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->getPosition(), engine::Vec2(480.0f, 53.0f)) << "the only offer is centred";
    EXPECT_NE(game_.find(std::string(ShopLayer::kName) + "/Window/Separator"), nullptr);
}

TEST_F(ShopLayerTest, ADailyClaimFliesTheCoinsAndTheRebuiltShopHasNoDailyRow) {
    Server::setDailyReward(0);
    ShopLayer* first = open();
    game_.answerEvery("reward", ScriptedAnswer::json(kRewarded));
    // The reloaded record carries the claim time, so the rebuilt shop finds the day not yet over
    // and leaves the daily row out.
    game_.answerEvery("loadinfo",
                      ScriptedAnswer::json(loadInfoAnswer(
                          "0", "", R"("dailyReward":")" + std::to_string(now()) + "\"")));
    const std::size_t mark = game_.soundMark();
    ASSERT_TRUE(game_.tap(kDaily));
    EXPECT_EQ(game_.effectsPlayedSince(mark).front(), "click");
    const protocol::ParameterMap sent = lastParameters("reward");
    EXPECT_EQ(sent.at("what"), "1");
    EXPECT_EQ(sent.at("me"), GameHarness::kIdCode);
    EXPECT_EQ(sent.at("version"), CommonUtils::getAppVersion());
    EXPECT_TRUE(awaitCoinFlight());
    ASSERT_TRUE(game_.runUntil([&] { return shop() != nullptr && shop() != first; }, 3.0));
    EXPECT_EQ(game_.find(kDaily), nullptr);
    // The balance is the 9000 from the "loadinfo" answer, not a sum that includes the 1000 named
    // in the "reward" answer.
    EXPECT_EQ(Server::getUserCoins(), 9000.0);
}

TEST_F(ShopLayerTest, AnAnswerForAnotherPlayerFailsAndTheOfferStays) {
    Server::setDailyReward(0);
    ShopLayer* first = open();
    game_.answerCall("reward", 1, ScriptedAnswer::json(R"({"status":"ok","uid":"Z9Z9Z9Z9"})"));
    ASSERT_TRUE(game_.tap(kDaily));
    EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
    EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1);
    EXPECT_FALSE(coinsFlying());
    EXPECT_EQ(shop(), first);
    // The second tap must send a second request, so a failed claim may not leave the offer locked.
    game_.answerCall("reward", 2, ScriptedAnswer::statusFail());
    ASSERT_TRUE(game_.tap(kDaily)) << "pressed again";
    EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
    EXPECT_EQ(game_.requestCount("loadinfo"), 0u);
}

TEST_F(ShopLayerTest, AnAnswerThatDoesNotRepeatTheRequestsLtFails) {
    // The first answer has a wrong lt and the second has none; uid is right in both, so lt alone
    // decides the refusal.
    for (const char* json : {R"({"status":"ok","uid":"K7Q2M9XA","lt":"1","coins":"1000"})",
                             R"({"status":"ok","uid":"K7Q2M9XA","coins":"1000"})"}) {
        SCOPED_TRACE(json);
        Server::setDailyReward(0);
        ShopLayer* first = open();
        game_.answerEvery("reward", ScriptedAnswer::json(json));
        ASSERT_TRUE(game_.tap(kDaily));
        EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
        EXPECT_FALSE(coinsFlying());
        EXPECT_EQ(shop(), first);
        first->removeFromParent();
        // Waits half a second past the refusal time, so this round's message is gone before the
        // next round taps.
        game_.advance(MessageBox::kRefusalSeconds + 0.5);
    }
}

TEST_F(ShopLayerTest, AFailedReloadLeavesTheShopAsItIs) {
    Server::setDailyReward(0);
    ShopLayer* first = open();
    game_.answerEvery("reward", ScriptedAnswer::json(kRewarded));
    game_.answerEvery("loadinfo", ScriptedAnswer::statusFail());
    ASSERT_TRUE(game_.tap(kDaily));
    EXPECT_TRUE(awaitCoinFlight());
    // The extra frames give a wrongly rebuilt shop time to appear before the pointer is compared.
    game_.stepFrames(30);
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u);
    EXPECT_EQ(shop(), first);
}

TEST_F(ShopLayerTest, AClaimWithoutLoginIsRefusedAndAClosedShopIgnoresItsAnswer) {
    Server::setDailyReward(0);
    open();
    // An empty id code means signed out. The refusal comes before any "reward" request is sent.
    Server::setIDCode("");
    ASSERT_TRUE(game_.tap(kDaily));
    EXPECT_EQ(awaitMessage(), text("NeedLogin"));
    EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1);
    EXPECT_EQ(game_.requestCount("reward"), 0u);

    game_.signIn();
    // The answer is 20 frames late and the shop is removed meanwhile; the 40 frames run below go
    // past its arrival.
    game_.answerEvery("reward", ScriptedAnswer::json(kRewarded).lateByFrames(20));
    ASSERT_TRUE(game_.tap(kDaily));
    shop()->removeFromParent();
    game_.stepFrames(40);
    EXPECT_FALSE(coinsFlying());
}

}  // namespace
