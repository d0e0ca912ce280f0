/*
 * Plays the slot scene through taps and simulated time and checks requests, coins, labels, sounds
 * and the state of the spin machine. Answers for the entry have to be scripted before `open`,
 * since opening the scene already sends the pending-spins query and may start a free spin. The
 * tests then tap the spin button or call the scene directly, and advance time past the reels.
 * Played sounds and message texts pile up during a test, so loops take a mark or a count first.
 * The last test enters through `GameScene::load` instead of the fixture's `open`.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/AutoSpinMenu.h"
#include "game/BottomBar.h"
#include "game/GameWidgets.h"
#include "game/LineLayer.h"
#include "game/ResultPresenter.h"
#include "game/SpinWarningLayer.h"
#include "game/ThemeSettings.h"
#include "net/Server.h"
#include "rewards/ShopLayer.h"
#include "tests/src/game/GameSceneFixture.h"

namespace {

const std::string kBar = std::string(GameScene::kLayerName) + "/" + BottomBar::kName + "/";
const std::string kSpin = kBar + BottomBar::kSpinName;
const std::string kWarning = std::string(SpinWarningLayer::kName) + "/Window/";

std::string labelText(GameHarness& game, const std::string& path) {
    auto* label = dynamic_cast<engine::Label*>(game.find(path));
    return label != nullptr ? label->getString() : "<none>";
}

std::size_t countOf(const std::vector<std::string>& effects, const std::string& name) {
    return static_cast<std::size_t>(std::count(effects.begin(), effects.end(), name));
}

class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, LinesAndBetAreRememberedPerThemeAndCutToTheMaximum) {
    open();
    EXPECT_EQ(scene_->getSelection().lineCount(), 50);
    EXPECT_FLOAT_EQ(scene_->getSelection().bet(), 1.0f);
    // One line less makes 49, and the next step of the bet list after 1 is 2, so the total is 49 *
    // 2 = 98.
    ASSERT_TRUE(game_.tap(kBar + BottomBar::kLineMinusName));
    ASSERT_TRUE(game_.tap(kBar + BottomBar::kBetPlusName));
    EXPECT_EQ(labelText(game_, kBar + "Lines/LinesValue"), "49");
    EXPECT_EQ(labelText(game_, kBar + "Bets/BetValue"), "2");
    EXPECT_EQ(labelText(game_, kBar + "Totals/TotalValue"), "98");
    // Leaves the scene and opens a new one, so the values checked next come from storage and not
    // from the old scene.
    game_.runScene(engine::Scene::create());
    game_.stepFrames(2);
    open();
    EXPECT_EQ(scene_->getSelection().lineCount(), 49);
    EXPECT_FLOAT_EQ(scene_->getSelection().bet(), 2.0f);
    // Another theme keeps its own; a stored count above the theme's maximum is cut to it.
    ThemeSettings::store(2, 500, 0.5f);
    open({2, 12, 81, "0.2,0.5,1,2,5,10"});
    EXPECT_EQ(scene_->getSelection().lineCount(), 81);
    EXPECT_FLOAT_EQ(scene_->getSelection().bet(), 0.5f);
}

TEST_F(GameSceneTest, TheHighestBetOnEveryLineOffersThePiggyBankOnceADay) {
    Server::setBankActive(false);
    game_.answerEvery("loadBank", ScriptedAnswer::statusFail());
    open();
    const std::string hint = GameWidgets::text("GetBank");
    const auto hints = [this, &hint] {
        const std::vector<std::string> texts = game_.messageBoxes().texts();
        return std::count(texts.begin(), texts.end(), hint);
    };
    ASSERT_TRUE(game_.tap(kBar + BottomBar::kMaxBetName));
    EXPECT_EQ(hints(), 1);
    // The message's end asks for the bank popup.
    game_.advance(2.1);
    EXPECT_EQ(game_.requestCount("loadBank"), 1u);
    game_.advance(1.1);
    // Down to 49 lines and back to 50 reaches the highest stake a second time on the same day; the
    // count must stay at 1.
    ASSERT_TRUE(game_.tap(kBar + BottomBar::kLineMinusName));
    ASSERT_TRUE(game_.tap(kBar + BottomBar::kLinePlusName));
    EXPECT_EQ(hints(), 1);
}

TEST_F(GameSceneTest, TooFewCoinsOfferOnlyTheShopAndSendNothing) {
    // The opening selection costs 50 lines * 1 = 50 coins, so 10 are too few.
    Server::setUserCoins(10);
    open();
    ASSERT_TRUE(game_.tap(kSpin));
    ASSERT_TRUE(warningShown());
    EXPECT_EQ(game_.find(kWarning + SpinWarningLayer::kRetryName), nullptr);
    EXPECT_EQ(game_.requestCount("spin"), 0u);
    ASSERT_TRUE(game_.tap(kWarning + SpinWarningLayer::kPurchaseName));
    EXPECT_FALSE(warningShown());
    bool shop = false;
    for (const auto& child : scene_->getChildren()) {
        shop = shop || dynamic_cast<ShopLayer*>(child.get()) != nullptr;
    }
    EXPECT_TRUE(shop);
    // The refused spin must not leave the button disabled.
    EXPECT_TRUE(scene_->getBottomBar().spin()->isEnabled());
}

TEST_F(GameSceneTest, ASpinWithoutServerClockOrIdCodeIsRefusedWithItsWarning) {
    struct Case {
        const char* key;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"NeedServer", [] { Server::setServerTime(0); }},
        {"NeedLogin", [] { Server::setIDCode(""); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        // Signing in again gives each case a fresh start; otherwise the zero server time of the
        // first would still be there in the second.
        game_.signIn();
        open();
        // Arranged after `open`, so the scene is entered in a normal state and the lack shows up
        // at the tap.
        testCase.arrange();
        ASSERT_TRUE(game_.tap(kSpin));
        EXPECT_EQ(warningMessage(), LocalLanguage::getInstance()->localizedString(testCase.key));
        EXPECT_NE(game_.find(kWarning + SpinWarningLayer::kRetryName), nullptr);
        EXPECT_NE(game_.find(kWarning + SpinWarningLayer::kGiveUpName), nullptr);
        EXPECT_EQ(game_.requestCount("spin"), 0u);
    }
}

TEST_F(GameSceneTest, ThePaidSpinTakesTheBetAndShowsTheServersLinesAndPrize) {
    game_.answerEvery("spin", ScriptedAnswer::json(spinAnswer(plainSymbols(), {0, 1}, "12.5")));
    open();
    ASSERT_TRUE(game_.tap(kSpin));
    const auto request = game_.server().lastRequest("spin");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->parameters.at("line"), "50");
    EXPECT_EQ(request->parameters.at("bet"), "1.000000");
    EXPECT_EQ(request->parameters.at("fs"), "0");
    EXPECT_FALSE(scene_->getBottomBar().spin()->isEnabled());
    game_.stepFrames(2);
    // The stake of 50 lines * 1 is taken while the spin runs, before the prize is shown.
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), kCoins - 50);
    game_.advance(kReelsSeconds + 0.5);
    EXPECT_EQ(labelText(game_, kBar + "Totals/WinValue"), "12.50");
    // Four nodes for each of the two winning lines.
    EXPECT_EQ(scene_->getLineLayer()->getChildrenCount(), 8u);
    ASSERT_TRUE(runUntilRest());
    EXPECT_TRUE(scene_->getBottomBar().spin()->isEnabled());
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u);
}

TEST_F(GameSceneTest, TheReelsStopLeftToRightEachWithOneStopSound) {
    game_.answerEvery("spin", ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0")));
    open();
    ASSERT_TRUE(game_.tap(kSpin));
    game_.stepFrames(1);
    const std::size_t mark = game_.soundMark();
    // Seconds after the mark: the first reel stops at about 2.0 and the others follow 0.5 apart.
    const double stops[] = {2.0, 2.5, 3.0, 3.5, 4.0};
    double now = 0;
    for (std::size_t reel = 0; reel < 5; ++reel) {
        // Checks 0.1 before the expected moment, then 0.1 after it. For reel 1, `now` is 2.1, so
        // the first advance is 2.5 - 0.1 - 2.1 = 0.3 and ends at 2.4, when one sound has been
        // played.
        game_.advance(stops[reel] - 0.1 - now);
        EXPECT_EQ(countOf(game_.effectsPlayedSince(mark), "spinstop"), reel) << "reel " << reel;
        game_.advance(0.2);
        EXPECT_EQ(countOf(game_.effectsPlayedSince(mark), "spinstop"), reel + 1) << "reel " << reel;
        now = stops[reel] + 0.1;
    }
    game_.advance(0.2);
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_FLOAT_EQ(scene_->getReels().strip(reel)->getPosition().y, 0.0f) << reel;
    }
    // The cells show the server's symbols, numbered from 1.
    EXPECT_EQ(scene_->getReels().cell(7)->getElementId(), plainSymbols()[7] + 1);
    // `plainSymbols()[7]` is 3, so the cell and its top cell both hold element 4.
    EXPECT_EQ(scene_->getReels().topCell(7)->getElementId(), plainSymbols()[7] + 1);
}

TEST_F(GameSceneTest, TheBigWinShowsOnlyWhenTheServerSaysSo) {
    struct Case {
        const char* bigwin;
        bool shown;
    };
    // The prize is 900.0 in both passes, so the flag is the sole difference and the size of the
    // win cannot be what triggers the animation.
    for (const Case& testCase : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(testCase.bigwin);
        game_.answerEvery("spin", ScriptedAnswer::json(spinAnswer(
                                      plainSymbols(), {}, "900.0",
                                      std::string(R"(,"bigwin":")") + testCase.bigwin + "\"")));
        open();
        const std::size_t mark = game_.soundMark();
        ASSERT_TRUE(game_.tap(kSpin));
        game_.stepFrames(1);
        game_.advance(kReelsSeconds + 0.6);
        EXPECT_EQ(scene_->getChildByName(ResultPresenter::kAnimationName) != nullptr,
                  testCase.shown);
        EXPECT_EQ(countOf(game_.effectsPlayedSince(mark), "spinbigwin"), testCase.shown ? 1u : 0u);
        // The spin has to end before the next pass opens another scene.
        ASSERT_TRUE(runUntilRest());
    }
}

TEST_F(GameSceneTest, AllOfTheMaximumLinesAreDrawn) {
    open({6, 13, 243, "5,10,20,50,100,200"});
    EXPECT_EQ(scene_->getLineLayer()->getChildrenCount(), 243u * 4u);
    std::vector<int> lines(243);
    for (int line = 0; line < 243; ++line) {
        lines[static_cast<std::size_t>(line)] = line;
    }
    scene_->getLineLayer()->lineDraw(lines, plainSymbols(), 13);
    // Still 243 * 4 = 972 after drawing again: the new lines take the place of the old ones
    // instead of adding to them.
    EXPECT_EQ(scene_->getLineLayer()->getChildrenCount(), 243u * 4u);
    game_.advance(1.0);
}

TEST_F(GameSceneTest, AnOverlaysHoldDuringASpinNeitherSendsNorWarns) {
    // Without an answer the spin stays in progress for the whole test.
    game_.answerEvery("spin", ScriptedAnswer::never());
    open();
    ASSERT_TRUE(game_.tap(kSpin));
    // With no coins left, a second spin started by mistake would show up as a warning.
    Server::setUserCoins(0);
    scene_->raiseHold();
    scene_->releaseHold();
    // One release more than there were holds: the count must stop at 0 and not go negative.
    scene_->releaseHold();
    EXPECT_EQ(scene_->getHoldCount(), 0);
    EXPECT_EQ(game_.requestCount("spin"), 1u);
    EXPECT_FALSE(warningShown());
    EXPECT_TRUE(scene_->getMachine().spinning());
}

TEST_F(GameSceneTest, RetryDropsTheLateAnswerAndEndsAutoSpin) {
    // Comes 65 seconds late, after the time limit has brought up the warning and Retry has been
    // tapped.
    game_.answerCall(
        "spin", 1,
        ScriptedAnswer::json(spinAnswer(plainSymbols(), {0}, "500.0")).lateBySeconds(65));
    game_.answerCall("spin", 2, ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0")));
    open();
    scene_->autoSpinBtnTouchUpInside(25);
    game_.advance(GameScene::kTimeOutSeconds + 0.1);
    ASSERT_EQ(warningMessage(), LocalLanguage::getInstance()->localizedString("SpinTimeOut"));
    ASSERT_TRUE(game_.tap(kWarning + SpinWarningLayer::kRetryName));
    EXPECT_EQ(scene_->getMachine().autoSpinCount(), 0);
    ASSERT_TRUE(game_.runUntil([this] { return game_.requestCount("spin") == 2; }, 2.0));
    EXPECT_EQ(game_.requestCount("loadscatterandbonus"), 2u);
    ASSERT_TRUE(runUntilRest());
    // Leaves room for the late answer to arrive. It must not start another spin, add its 500 coins
    // or change the win label.
    game_.advance(10.0);
    EXPECT_EQ(game_.requestCount("spin"), 2u);
    // Two spins were sent, but the coins are down by a single stake of 50.
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), kCoins - 50);
    EXPECT_EQ(labelText(game_, kBar + "Totals/WinValue"), "0");
}

TEST_F(GameSceneTest, RetryReloadsThePendingSpinsAndTheRecordBeforeItSpins) {
    game_.answerCall("spin", 1, ScriptedAnswer::statusFail());
    game_.answerCall("spin", 2, ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0")));
    // Call 1 is the query sent on opening; call 2 belongs to Retry and reports one free spin with
    // lines and bet of its own.
    game_.answerCall("loadscatterandbonus", 2,
                     ScriptedAnswer::json(R"({"status":"ok","snum":1,"sline":20,"sbet":0.5})"));
    open();
    ASSERT_TRUE(game_.tap(kSpin));
    game_.stepFrames(2);
    ASSERT_EQ(warningMessage(), LocalLanguage::getInstance()->localizedString("LoadInfoFailed"));
    ASSERT_TRUE(game_.tap(kWarning + SpinWarningLayer::kRetryName));
    ASSERT_TRUE(game_.runUntil([this] { return game_.requestCount("spin") == 2; }, 2.0));
    std::vector<std::string> order;
    for (const auto& request : game_.server().requests()) {
        order.push_back(request.endpoint);
    }
    // The opening query and two spins are already in the list, so there are at least three
    // requests to step back over.
    const std::vector<std::string> tail(order.end() - 3, order.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"loadscatterandbonus", "loadinfo", "spin"}));
    const auto retried = game_.server().lastRequest("spin");
    // The retry takes up the free spin just reported, with 20 lines at 0.5, rather than the 50
    // lines at 1 of the failed paid spin.
    EXPECT_EQ(retried->parameters.at("fs"), "1");
    EXPECT_EQ(retried->parameters.at("line"), "20");
    EXPECT_EQ(retried->parameters.at("bet"), "0.500000");
}

TEST_F(GameSceneTest, PendingFreeSpinsStartWithoutATapAndCostNoCoins) {
    game_.answerEvery("loadscatterandbonus",
                      ScriptedAnswer::json(R"({"status":"ok","snum":3,"sline":50,"sbet":1.0})"));
    game_.answerEvery("spin", ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0")));
    open();
    // Sent within the three frames that `open` runs.
    ASSERT_EQ(game_.requestCount("spin"), 1u);
    EXPECT_EQ(game_.server().lastRequest("spin")->parameters.at("fs"), "1");
    game_.stepFrames(2);
    // 3 were pending and one of them has been sent.
    EXPECT_EQ(scene_->getMachine().freeSpinCount(), 2);
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), kCoins);
    EXPECT_TRUE(game_.find(std::string(GameScene::kLayerName) + "/" + GameScene::kFreeBadgeName)
                    ->isVisible());
}

TEST_F(GameSceneTest, NoPendingFreeSpinsStartNothing) {
    game_.answerEvery("loadscatterandbonus", ScriptedAnswer::json(R"({"status":"ok","snum":0})"));
    open();
    // Gives an unwanted spin time to go out.
    game_.advance(2.0);
    EXPECT_EQ(game_.requestCount("spin"), 0u);
    EXPECT_TRUE(scene_->getBottomBar().spin()->isEnabled());
}

TEST_F(GameSceneTest, AFailedBonusQueryAfterABonusWinGoesOnWithTheFreeSpins) {
    game_.answerCall("loadscatterandbonus", 1,
                     ScriptedAnswer::json(R"({"status":"ok","snum":2,"sline":50,"sbet":1.0})"));
    // The first spin's `capital` of 2 is a bonus win, which makes the scene ask again; here that
    // second query fails.
    game_.answerCall("loadscatterandbonus", 2, ScriptedAnswer::statusFail());
    game_.answerCall(
        "spin", 1,
        ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0", R"(,"capital":"2")")));
    // Applies to the spins after the first; the second stays open, so its request can be inspected
    // as the last one.
    game_.answerEvery("spin", ScriptedAnswer::never());
    open();
    ASSERT_TRUE(game_.runUntil([this] { return game_.requestCount("spin") == 2; }, 20.0));
    EXPECT_EQ(game_.requestCount("loadscatterandbonus"), 2u);
    EXPECT_EQ(game_.server().lastRequest("spin")->parameters.at("fs"), "1");
}

TEST_F(GameSceneTest, AutoSpinCountsDownAndATapDuringItEndsIt) {
    game_.answerEvery("spin", ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0")));
    open();
    // Holding the spin button for 1.1 seconds opens the auto spin menu, where a short tap would
    // spin.
    game_.engine().press(game_.find(kSpin));
    game_.advance(1.1);
    game_.engine().release();
    ASSERT_TRUE(game_.tap(kBar + std::string(AutoSpinMenu::kName) + "/Auto25"));
    ASSERT_TRUE(game_.runUntil([this] { return game_.requestCount("spin") == 2; }, 20.0));
    game_.stepFrames(2);
    // 25 less the two spins sent.
    EXPECT_EQ(scene_->getMachine().autoSpinCount(), 23);
    // During a paid auto spin the spin button takes a tap, which ends the auto spin.
    ASSERT_TRUE(game_.tap(kSpin));
    EXPECT_EQ(scene_->getMachine().autoSpinCount(), 0);
    ASSERT_TRUE(runUntilRest());
    EXPECT_EQ(game_.requestCount("spin"), 2u);
}

TEST_F(GameSceneTest, AnOpenOverlayPausesAutoSpinUntilItCloses) {
    game_.answerEvery("spin", ScriptedAnswer::json(spinAnswer(plainSymbols(), {}, "0.0")));
    open();
    // Sends the first spin at once, so the hold raised next falls into a running spin.
    scene_->autoSpinBtnTouchUpInside(25);
    scene_->raiseHold();
    // Far longer than a spin takes: without the hold the second would have been sent by now.
    game_.advance(15.0);
    EXPECT_EQ(game_.requestCount("spin"), 1u);
    EXPECT_EQ(scene_->getMachine().state(), SpinStateMachine::State::Paused);
    scene_->releaseHold();
    // No frame is stepped here, so the release itself has to send the next spin.
    EXPECT_EQ(game_.requestCount("spin"), 2u);
}

TEST_F(GameSceneTest, LoadOpensTheGameOnlyForAWholeAnswerOfItsTheme) {
    struct Case {
        const char* label;
        std::string answer;
        bool opens;
    };
    const std::string head = R"({"status":"ok","plv":"0","betitems":"1,2",)";
    const Case cases[] = {
        {"whole", head + R"("gid":1,"elemnum":"12","maxline":"50"})", true},
        {"another theme", head + R"("gid":2,"elemnum":"12","maxline":"50"})", false},
        {"no symbols", head + R"("gid":1,"elemnum":"0","maxline":"50"})", false},
        {"lines beyond the table", head + R"("gid":1,"elemnum":"12","maxline":"100000"})", false},
        {"refused", R"({"status":"fail"})", false},
    };
    const std::string failed = LocalLanguage::getInstance()->localizedString("LoadInfoFailed");
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        // An empty scene is put up each time, because the game opened by the first case would
        // otherwise still be running and count as opened in the next.
        game_.runScene(engine::Scene::create());
        game_.answerEvery("loadGameInfo", ScriptedAnswer::json(testCase.answer));
        // Earlier cases have left messages of their own, so one more than before is expected
        // rather than exactly one.
        const std::size_t messages = game_.messageBoxes().texts().size();
        GameScene::load(1);
        const bool opened = game_.runUntil(
            [] {
                return dynamic_cast<GameScene*>(
                           engine::Director::getInstance()->getRunningScene()) != nullptr;
            },
            2.0);
        EXPECT_EQ(opened, testCase.opens);
        if (!testCase.opens) {
            ASSERT_EQ(game_.messageBoxes().texts().size(), messages + 1);
            EXPECT_EQ(game_.messageBoxes().texts().back(), failed);
        }
    }
}

}  // namespace
