/*
 * Plays the bonus game without a server: chips go from the capital onto eight bars, start() hands
 * out a numbered play, receive() takes the answer for that number, and advance() moves the light
 * until a settlement can be taken. After an abort the game wants a reload before it starts again.
 * Other tests cover the parts it builds on: the text form of the bars, the step count and timing
 * of the light, and the reading of server answers, which must match the request they reply to.
 */
#include <gtest/gtest.h>

#include "game/BonusAnswerReader.h"
#include "game/BonusBars.h"
#include "game/BonusGame.h"
#include "game/BonusLightRun.h"
#include "net/AnswerDocument.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fixes gid at 1, the chip value at 0.5 and the earlier win at 0, so a test names just the chips,
// free plays and stake it depends on.
BonusInfo chips(int capital, int freeNum = 0, std::string belems = "") {
    return {1, capital, 0.5f, std::move(belems), freeNum, 0};
}

// Runs frames until the running play settles; the settlement.
BonusGame::Settlement playOut(BonusGame& game) {
    // Callers pass in the answer with receive() first. The limit of 600 frames, ten seconds of
    // game time, turns a play that never settles into a failure instead of an endless loop.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        game.advance(kFrame);
        if (std::optional<BonusGame::Settlement> settled = game.takeSettlement()) {
            return *settled;
        }
    }
    ADD_FAILURE() << "the play never settled";
    return {};
}

BonusGame::Play startPlay(BonusGame& game) {
    BonusGame::Play play;
    // An EXPECT, since GoogleTest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(game.start(play), BonusGame::StartResult::Started);
    return play;
}

TEST(BonusBarsTest, ElemsReadItemsOneToEightFromTheRightmostBar) {
    // Text and bars run in opposite directions: the item at zero-based position p belongs to bar 7
    // - p. The 2 at position 2 is therefore on bar 5 and the 5 at position 7 on bar 0.
    const std::optional<BonusBars> bars = BonusBars::fromElems("0,0,2,0,0,0,0,5,");
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->chipsOn(5), 2);
    EXPECT_EQ(bars->chipsOn(0), 5);
    EXPECT_EQ(bars->total(), 7);
    EXPECT_EQ(bars->elems(), "0,0,2,0,0,0,0,5,");
}

TEST(BonusBarsTest, ElemsThatDoNotGiveEightCountsAreRefused) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // One trailing comma is optional, but a second one adds an empty ninth item. A count must be a
    // plain number from 0 to 99, so a letter, a gap, a minus sign, a leading space and 100 are
    // refused, as are seven or nine counts.
    const Case cases[] = {
        {"0,0,2,0,0,0,0,5,", true},    {"0,0,2,0,0,0,0,5", true},    {"", false},
        {"0,0,2,0,0,0,0,5,,", false},  {"0,0,2,0,0,0,5,", false},    {"0,0,2,0,0,0,0,5,1,", false},
        {"0,0,x,0,0,0,0,5,", false},   {"0,0,,0,0,0,0,5,", false},   {"0,0,-1,0,0,0,0,5,", false},
        {"0,0,100,0,0,0,0,5,", false}, {"0, 0,2,0,0,0,0,5,", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BonusBars::fromElems(c.text).has_value(), c.accepted) << c.text;
    }
}

TEST(BonusGameTest, ChipsAreLimitedByTheCapitalAndNinetyNineABar) {
    BonusGame game(chips(100));
    for (int chip = 0; chip < 99; ++chip) {
        ASSERT_EQ(game.betAdd(3), BonusGame::AddResult::Added);
    }
    // A full bar is reported while one chip is still held, and the refusal does not use that chip
    // up.
    EXPECT_EQ(game.betAdd(3), BonusGame::AddResult::BarFull);
    EXPECT_EQ(game.capital(), 1);
    EXPECT_EQ(game.betAdd(4), BonusGame::AddResult::Added);
    EXPECT_EQ(game.betAdd(5), BonusGame::AddResult::NoChipsLeft);
    EXPECT_TRUE(game.betMinus(4));
    // Bar 6 is empty, so nothing comes back and the capital stays at the 1 returned from bar 4.
    EXPECT_FALSE(game.betMinus(6));
    EXPECT_EQ(game.capital(), 1);
}

TEST(BonusGameTest, ChipButtonsMoveChipsAndNameTheirSound) {
    BonusGame game(chips(3));
    // Bars are served in ascending order until the chips run out: three chips reach bars 0 to 2.
    // The click therefore reports both that chips moved and that none are left.
    const BonusGame::Click allPlus = game.betClick(BonusGame::kAllPlusTag);
    EXPECT_TRUE(allPlus.moved);
    EXPECT_EQ(allPlus.sound, BonusGame::ClickSound::BetAdd);
    EXPECT_TRUE(allPlus.noChipsLeft);
    for (int bar = 0; bar < BonusBars::kBars; ++bar) {
        EXPECT_EQ(game.bars().chipsOn(bar), bar < 3 ? 1 : 0) << bar;
    }
    const BonusGame::Click refused = game.betClick(BonusGame::kFirstBarTag + 7);
    EXPECT_FALSE(refused.moved);
    EXPECT_EQ(refused.sound, BonusGame::ClickSound::None);
    EXPECT_TRUE(refused.noChipsLeft);

    const BonusGame::Click allMinus = game.betClick(BonusGame::kAllMinusTag);
    EXPECT_EQ(allMinus.sound, BonusGame::ClickSound::BetMinus);
    EXPECT_EQ(game.capital(), 3);
    // The bars are already empty, so a second click moves nothing and names no sound.
    EXPECT_EQ(game.betClick(BonusGame::kAllMinusTag).sound, BonusGame::ClickSound::None);
    EXPECT_FALSE(game.betClick(BonusGame::kGoTag).moved);
    // The bar tags cover offsets 0 to 7, so offset 8 belongs to no bar.
    EXPECT_FALSE(game.betClick(BonusGame::kFirstBarTag + 8).moved);
}

TEST(BonusLightRunTest, TheStepsToTheServersBoxMakeAtLeastHalfARound) {
    struct Case {
        int from;
        int to;
        int steps;
    };
    // The steps are the forward distance on a ring of 24 boxes, plus a full round when that is
    // below 12. From 3 to 10 is 7, so 31 steps; from 0 to 12 is exactly 12 and stays; from 5 to 5
    // is 0 and becomes 24.
    const Case cases[] = {{23, 0, 25}, {3, 10, 31}, {10, 3, 17}, {5, 5, 24},
                          {0, 12, 12}, {0, 11, 35}, {23, 22, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(BonusLightRun::stepsTo(c.from, c.to), c.steps) << c.from << " -> " << c.to;
    }
}

TEST(BonusLightRunTest, TheLightRunsTwoSecondsThenStopsOnTheResult) {
    BonusLightRun run;
    run.start(23);
    int frames = 0;
    // The light must be ready before beginStop() is called. The frame limits in both loops keep a
    // light that never gets there from hanging the test.
    while (!run.isReadyToStop()) {
        run.advance(kFrame);
        ASSERT_LT(++frames, 200);
    }
    // Frames are whole steps of 1/60 s, so the measured time may miss the target by up to two of
    // them.
    EXPECT_NEAR(frames * kFrame, BonusLightRun::kReadySeconds, 2 * kFrame);
    run.beginStop(7);
    while (!run.hasArrived()) {
        run.advance(kFrame);
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_EQ(run.box(), 7);
}

TEST(BonusGameTest, APaidPlaySettlesAndPlacesTheSameBetsAgainWhileChipsLast) {
    BonusGame game(chips(20));
    for (int chip = 0; chip < 6; ++chip) {
        game.betAdd(2);
    }
    for (int chip = 0; chip < 4; ++chip) {
        game.betAdd(6);
    }
    EXPECT_EQ(game.capital(), 10);
    const BonusGame::Play play = startPlay(game);
    EXPECT_FALSE(play.free);
    // Bar 2 is written at position 5 and bar 6 at position 1, as the text starts with the highest
    // bar.
    EXPECT_EQ(play.elems, "0,4,0,0,0,6,0,0,");
    EXPECT_EQ(game.lightState(), BonusGame::kRunning);
    // The outcome lists result, free plays won, prize and final, so the light is to stop on box 4
    // with a prize of 30.
    ASSERT_TRUE(game.receive(play.number, {4, 0, 30, false}));
    const BonusGame::Settlement settled = playOut(game);
    EXPECT_EQ(game.lightBox(), 4);
    EXPECT_FALSE(settled.playsOn);
    EXPECT_FALSE(settled.final);
    EXPECT_EQ(game.totalWin(), 30);
    EXPECT_EQ(game.lightState(), BonusGame::kIdle);
    // 10 chips cover the 6 on bar 2 and the 4 on bar 6 again.
    EXPECT_EQ(game.capital(), 0);
    EXPECT_EQ(game.bars().chipsOn(2), 6);
    EXPECT_EQ(game.bars().chipsOn(6), 4);
}

TEST(BonusGameTest, ABarTheChipsNoLongerCoverIsClearedWhileALaterOneKeepsItsChips) {
    BonusGame game(chips(15));
    for (int chip = 0; chip < 6; ++chip) {
        game.betAdd(1);
    }
    for (int chip = 0; chip < 4; ++chip) {
        game.betAdd(5);
    }
    ASSERT_EQ(game.capital(), 5);
    const BonusGame::Play play = startPlay(game);
    game.receive(play.number, {0, 0, 0, false});
    playOut(game);
    // The 5 chips left are offered to the bars in ascending order. Bar 1 wants 6 and is cleared
    // without using a chip, so bar 5 still gets its 4 and one chip remains.
    EXPECT_EQ(game.bars().chipsOn(1), 0);
    EXPECT_EQ(game.bars().chipsOn(5), 4);
    EXPECT_EQ(game.capital(), 1);
}

TEST(BonusGameTest, FreePlaysWonDuringFreePlaysAreAddedAndTheFinalPlayEndsTheGame) {
    BonusGame game(chips(0, 1, "0,0,2,0,0,0,0,5,"));
    // There are no chips at all here: the stake comes from the text, and the free play pays for
    // it.
    ASSERT_TRUE(game.resume("0,0,2,0,0,0,0,5,"));
    BonusGame::Play play = startPlay(game);
    EXPECT_TRUE(play.free);
    EXPECT_EQ(play.elems, "0,0,2,0,0,0,0,5,");
    game.receive(play.number, {5, 2, 0, false});
    BonusGame::Settlement settled = playOut(game);
    EXPECT_TRUE(settled.playsOn);
    // The one free play was used up by this start, and the 2 won were added to the remaining 0.
    EXPECT_EQ(game.freeNum(), 2);

    play = startPlay(game);
    game.receive(play.number, {0, 0, 10, false});
    EXPECT_TRUE(playOut(game).playsOn);
    play = startPlay(game);
    EXPECT_TRUE(play.free);
    // Two starts have used both free plays, and the final mark ends the game. The total of 16 is
    // the prizes 0, 10 and 6.
    game.receive(play.number, {1, 0, 6, true});
    settled = playOut(game);
    EXPECT_FALSE(settled.playsOn);
    EXPECT_TRUE(settled.final);
    EXPECT_EQ(game.totalWin(), 16);
    EXPECT_EQ(game.freeNum(), 0);
}

TEST(BonusGameTest, AStakeToResumeNeedsEightCountsAndAFreePlayDue) {
    BonusGame malformed(chips(0, 1));
    // Seven counts are refused as a whole, so no bar is filled from the readable part.
    EXPECT_FALSE(malformed.resume("0,0,2,0,0,0,5,"));
    EXPECT_EQ(malformed.bars().total(), 0);
    BonusGame noFree(chips(4));
    // The text is well formed and there are chips, but without a free play due the stake is not
    // taken over.
    EXPECT_FALSE(noFree.resume("0,0,2,0,0,0,0,5,"));
    BonusGame resumed(chips(0, 1));
    ASSERT_TRUE(resumed.resume("0,0,2,0,0,0,0,5,"));
    EXPECT_EQ(resumed.bars().chipsOn(5), 2);
    EXPECT_EQ(resumed.bars().chipsOn(0), 5);
}

TEST(BonusGameTest, PlaysAreRefusedWithoutChipsOrWhileOneRuns) {
    BonusGame game(chips(2));
    BonusGame::Play play;
    EXPECT_EQ(game.start(play), BonusGame::StartResult::EmptyStake);
    game.betAdd(0);
    play = startPlay(game);
    BonusGame::Play second;
    EXPECT_EQ(game.start(second), BonusGame::StartResult::Busy);
    // An answer with another number is refused even while a play is running.
    EXPECT_FALSE(game.receive(play.number + 1, {3, 0, 0, false}));
}

TEST(BonusGameTest, AnAnswerAfterItsPlayTimedOutDoesNotSettleTheNextPlay) {
    BonusGame game(chips(10));
    game.betAdd(0);
    const BonusGame::Play timedOut = startPlay(game);
    // After an abort the game cannot know whether the server played the stake, so it blocks
    // further starts until reload() brings the server's figures.
    game.abort();
    EXPECT_EQ(game.lightState(), BonusGame::kIdle);
    EXPECT_TRUE(game.needsReload());
    BonusGame::Play next;
    EXPECT_EQ(game.start(next), BonusGame::StartResult::ReloadFirst);

    // The server did play the timed-out stake: 10 chips held, 1 placed, 9 left after it.
    game.reload({1, 9, 0.5f, "", 0, 40});
    // The reloaded 9 chips replace the local count, and the earlier stake of 1 on bar 0 is placed
    // again from them.
    EXPECT_EQ(game.capital(), 8);
    EXPECT_EQ(game.totalWin(), 40);
    EXPECT_EQ(game.bars().chipsOn(0), 1);
    next = startPlay(game);
    // The next play is already running, so just the number tells the late answer apart. Its prize
    // of 50 must not reach the total, which stays at 40.
    EXPECT_FALSE(game.receive(timedOut.number, {6, 0, 50, false}));
    EXPECT_TRUE(game.receive(next.number, {3, 0, 0, false}));
    playOut(game);
    EXPECT_EQ(game.lightBox(), 3);
    EXPECT_EQ(game.totalWin(), 40);
}

TEST(BonusGameTest, AReloadDuringFreePlaysPutsTheServersStakeBack) {
    BonusGame game(chips(0, 2, "1,0,0,0,0,0,0,0,"));
    game.resume("1,0,0,0,0,0,0,0,");
    startPlay(game);
    game.abort();
    // The server's stake replaces the local one: the 3 at position 7 goes to bar 0, and the chip
    // that the old text put on bar 7 is gone.
    game.reload({1, 0, 0.5f, "0,0,0,0,0,0,0,3,", 1, 7});
    EXPECT_EQ(game.freeNum(), 1);
    EXPECT_EQ(game.bars().chipsOn(0), 3);
    EXPECT_EQ(game.bars().chipsOn(7), 0);
    EXPECT_TRUE(startPlay(game).free);
}

AnswerDocument document(const char* json) {
    return AnswerDocument(json);
}

TEST(BonusAnswerReaderTest, APlayAnswerIsPlayedRefusedOrFailed) {
    using Verdict = BonusAnswerReader::Verdict;
    struct Case {
        const char* json;
        Verdict verdict;
        BonusOutcome outcome;
    };
    // A played answer needs the code "ok", the uid and lt that were sent, and a result that is a
    // number of at least 0. Optional values of the wrong type do not refuse it but count as unset:
    // free "2" and prize 1.5 read as 0, and final is true for the text "1" but not for the number
    // 1. Another code is a refusal, whereas no code at all is a failure.
    const Case cases[] = {
        {R"({"code":"ok","uid":"P1","lt":"1000","result":7,"free":1,"prize":20,"final":"1"})",
         Verdict::Played,
         {7, 1, 20, true}},
        {R"({"code":"ok","uid":"P1","lt":"1000","result":0})", Verdict::Played, {0, 0, 0, false}},
        {R"({"code":"ok","uid":"P1","lt":"1000","result":3,"free":"2","prize":1.5,"final":1})",
         Verdict::Played,
         {3, 0, 0, false}},
        {R"({"code":"ok","uid":"P1","lt":"1000","result":"3"})", Verdict::Refused, {}},
        {R"({"code":"ok","uid":"P1","lt":"1000","result":-1})", Verdict::Refused, {}},
        {R"({"code":"ok","uid":"P2","lt":"1000","result":7,"prize":20})", Verdict::Refused, {}},
        {R"({"code":"ok","uid":"P1","lt":"900","result":7,"prize":20})", Verdict::Refused, {}},
        {R"({"code":"ok","result":7,"prize":20})", Verdict::Refused, {}},
        {R"({"code":"lesscoin","result":3})", Verdict::Refused, {}},
        {R"({"result":3})", Verdict::Failed, {}},
    };
    // Sent by "P1" at 1000, read 5 s later.
    const AnswerEcho::Sent sent{"P1", 1000};
    for (const Case& c : cases) {
        const AnswerDocument answer = document(c.json);
        const BonusAnswerReader::PlayAnswer read =
            BonusAnswerReader::readPlay(answer.root(), sent, 1005);
        EXPECT_EQ(read.verdict, c.verdict) << c.json;
        // Compared for refused and failed answers too: these must leave the outcome at its
        // defaults even when the JSON carries a result or a prize.
        EXPECT_EQ(read.outcome.result, c.outcome.result) << c.json;
        EXPECT_EQ(read.outcome.free, c.outcome.free) << c.json;
        EXPECT_EQ(read.outcome.prize, c.outcome.prize) << c.json;
        EXPECT_EQ(read.outcome.final, c.outcome.final) << c.json;
    }
    // No document at all counts as a failed request, not as a refusal by the server.
    EXPECT_EQ(BonusAnswerReader::readPlay(std::nullopt, sent, 1005).verdict, Verdict::Failed);
}

TEST(BonusAnswerReaderTest, APendingGameNeedsChipsAndAChipValue) {
    const AnswerDocument full = document(
        R"({"bcapital":12,"bbet":2.5,"belems":"0,0,2,0,0,0,0,5,","bfreenum":1,"bwin":30})");
    const std::optional<BonusInfo> info = BonusAnswerReader::readPending(full.root(), 4);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->gid, 4);
    EXPECT_EQ(info->bcapital, 12);
    EXPECT_FLOAT_EQ(info->bbet, 2.5f);
    EXPECT_EQ(info->belems, "0,0,2,0,0,0,0,5,");
    EXPECT_EQ(info->bfreenum, 1);
    EXPECT_EQ(info->bwin, 30);

    // The stake and the free plays may be absent and then default to empty and 0.
    const AnswerDocument bare = document(R"({"bcapital":3,"bbet":1.0})");
    const std::optional<BonusInfo> defaults = BonusAnswerReader::readPending(bare.root(), 1);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->belems, "");
    EXPECT_EQ(defaults->bfreenum, 0);
    // Zero chips, a chip value of zero, a count given as text and missing fields all mean that no
    // game is pending.
    for (const char* json : {R"({"bcapital":0,"bbet":1.0})", R"({"bcapital":3,"bbet":0.0})",
                             R"({"bcapital":"3","bbet":1.0})", R"({"snum":3})"}) {
        const AnswerDocument none = document(json);
        EXPECT_FALSE(BonusAnswerReader::readPending(none.root(), 1)) << json;
    }
}

}  // namespace
