/*
 * Drives a SpinStateMachine by hand through the events of a spin and checks the state and
 * instructions it gives back. A spin goes through start, answer, reelsStopped,
 * presentationFinished and recordReloaded, and the value of the last call says whether to spin
 * again, pause, load a bonus or do nothing. The number returned by start ties answers and
 * time-outs to their spin. The other tests leave this path through refusals, warnings, retries,
 * free spins, auto spins, overlays and bonus wins.
 */
#include <gtest/gtest.h>

#include "game/SpinStateMachine.h"

namespace {

using State = SpinStateMachine::State;
using Refusal = SpinStateMachine::Refusal;
using Verdict = SpinStateMachine::Verdict;
using Next = SpinStateMachine::Next;
using Music = SpinStateMachine::Music;

// In order: server clock known, signed in, total bet, coins. With a bet of 20 against 1000 coins
// no check refuses the start.
constexpr SpinStateMachine::Conditions kSignedIn{true, true, 20, 1000};
// The flags around the status matter on their own: if the first is false the load failed, and if
// the last is false the data is unusable even when the status is "ok".
const SpinStateMachine::Answer kWin{true, "ok", true};

// Plays an accepted spin from the answer to the end of the record reload.
Next finishSpin(SpinStateMachine& machine, std::uint64_t spin, int freeSpinsWon = 0,
                bool bonusWon = false, int holdCount = 0) {
    // EXPECT is used because the fatal ASSERT macros return without a value, which does not
    // compile in a function that returns Next.
    EXPECT_EQ(machine.answer(spin, kWin).verdict, Verdict::Accepted);
    machine.reelsStopped();
    // Won free spins are reported before the presentation ends, so that they are known when
    // recordReloaded chooses the next step.
    machine.freeSpinsWon(freeSpinsWon);
    machine.presentationFinished();
    return machine.recordReloaded(bonusWon, holdCount);
}

TEST(SpinStateMachineTest, APaidSpinGoesThroughEveryStateBackToRest) {
    SpinStateMachine machine;
    const SpinStateMachine::Start start = machine.start(kSignedIn, false);
    ASSERT_EQ(start.refusal, Refusal::None);
    EXPECT_FALSE(start.freeSpin);
    EXPECT_EQ(start.music, Music::Theme);
    EXPECT_EQ(machine.state(), State::Waiting);

    const SpinStateMachine::Handled handled = machine.answer(start.spin, kWin);
    EXPECT_EQ(handled.verdict, Verdict::Accepted);
    EXPECT_FALSE(handled.paidWithFreeSpin);
    EXPECT_EQ(machine.state(), State::Stopping);
    // No auto or free spin follows, so the music stops here. While more spins are to come, the
    // same call leaves it playing.
    EXPECT_TRUE(machine.reelsStopped().stopMusic);
    EXPECT_EQ(machine.state(), State::Presenting);
    EXPECT_TRUE(machine.presentationFinished().rest);
    // The presentation announces rest, but the state becomes Rest only after the record has been
    // reloaded.
    EXPECT_EQ(machine.state(), State::Finishing);
    EXPECT_EQ(machine.recordReloaded(false, 0), Next::Nothing);
    EXPECT_EQ(machine.state(), State::Rest);
    EXPECT_FALSE(machine.spinning());
}

TEST(SpinStateMachineTest, StartChecksARunningSpinFirstThenServerLoginAndCoins) {
    struct Case {
        const char* name;
        SpinStateMachine::Conditions conditions;
        int freeSpins;
        bool alreadySpinning;
        Refusal expected;
    };
    // Rows that break several conditions at once fix the order of the checks. For example, {false,
    // false, 50, 10} fails on server, login and coins, and must report the server.
    const Case cases[] = {
        {"running spin before every check",
         {false, false, 50, 10},
         0,
         true,
         Refusal::AlreadySpinning},
        {"no server clock before no login", {false, false, 50, 10}, 0, false, Refusal::NeedServer},
        {"no login before coins", {true, false, 50, 10}, 0, false, Refusal::NeedLogin},
        {"total bet above the coins", {true, true, 20, 10}, 0, false, Refusal::LessCoins},
        {"a free spin needs no coins", {true, true, 20, 10}, 1, false, Refusal::None},
        {"a bet equal to the coins plays", {true, true, 10, 10}, 0, false, Refusal::None},
    };
    for (const Case& c : cases) {
        SpinStateMachine machine;
        machine.setFreeSpinCount(c.freeSpins);
        if (c.alreadySpinning) {
            // The first start uses conditions that pass, so the second one can be refused only
            // because a spin is running.
            ASSERT_EQ(machine.start(kSignedIn, false).refusal, Refusal::None);
        }
        const SpinStateMachine::Start start = machine.start(c.conditions, false);
        EXPECT_EQ(start.refusal, c.expected) << c.name;
        // Spin number 0 is kept for refused starts, so an accepted spin must have another number.
        EXPECT_EQ(start.spin == 0, c.expected != Refusal::None) << c.name;
    }
}

TEST(SpinStateMachineTest, RefusedAnswersWarnAndKeepTheReelsTurning) {
    struct Case {
        SpinStateMachine::Answer answer;
        const char* warning;
        bool reloadRecord;
    };
    // A status without a warning of its own, such as "closed", becomes SpinFailed. Of these rows
    // only "lesscoin" asks for the record to be reloaded.
    const Case cases[] = {
        {{false, "", false}, "LoadInfoFailed", false},
        {{true, "lesscoin", true}, "LessCoin", true},
        {{true, "lesslv", true}, "LessLV", false},
        {{true, "closed", true}, "SpinFailed", false},
        {{true, "ok", false}, "SpinDataError", false},
    };
    for (const Case& c : cases) {
        SpinStateMachine machine;
        const std::uint64_t spin = machine.start(kSignedIn, false).spin;
        const SpinStateMachine::Handled handled = machine.answer(spin, c.answer);
        EXPECT_EQ(handled.verdict, Verdict::Warning) << c.warning;
        EXPECT_EQ(handled.warning, c.warning);
        EXPECT_EQ(handled.reloadRecord, c.reloadRecord) << c.warning;
        EXPECT_EQ(machine.state(), State::Warning) << c.warning;
        // A warning does not end the spin: spinning() stays true while the state is Warning.
        EXPECT_TRUE(machine.spinning()) << c.warning;
    }
}

TEST(SpinStateMachineTest, AnAnswerCountsOnceAndOnlyForTheSpinWaiting) {
    SpinStateMachine machine;
    machine.setFreeSpinCount(2);
    const std::uint64_t spin = machine.start(kSignedIn, false).spin;
    // An answer with a foreign number is dropped without disturbing the wait, so the right one is
    // still accepted on the next line.
    EXPECT_EQ(machine.answer(spin + 1, kWin).verdict, Verdict::Dropped);
    EXPECT_EQ(machine.answer(spin, kWin).verdict, Verdict::Accepted);
    EXPECT_EQ(machine.answer(spin, kWin).verdict, Verdict::Dropped);
    // The free spin is taken when an answer is accepted. One accepted and two dropped answers
    // bring the count from 2 to 1.
    EXPECT_EQ(machine.freeSpinCount(), 1);
}

TEST(SpinStateMachineTest, ALateAnswerAfterATimeOutIsHandledButNotAfterARetry) {
    SpinStateMachine waiting;
    const std::uint64_t first = waiting.start(kSignedIn, false).spin;
    // A time-out shows the warning but leaves the spin number valid, so an answer that comes late
    // still counts.
    EXPECT_TRUE(waiting.timedOut(first));
    EXPECT_EQ(waiting.state(), State::Warning);
    EXPECT_EQ(waiting.answer(first, kWin).verdict, Verdict::Accepted);

    SpinStateMachine retried;
    retried.setAutoSpinCount(25);
    const std::uint64_t abandoned = retried.start(kSignedIn, false).spin;
    ASSERT_TRUE(retried.timedOut(abandoned));
    // retry gives up the waiting spin and clears the auto spins, from 25 to 0. From then on the
    // abandoned number matches nothing, neither for an answer nor for a time-out.
    retried.retry();
    EXPECT_EQ(retried.autoSpinCount(), 0);
    const std::uint64_t second = retried.start(kSignedIn, true).spin;
    EXPECT_EQ(retried.answer(abandoned, kWin).verdict, Verdict::Dropped);
    EXPECT_FALSE(retried.timedOut(abandoned));
    EXPECT_EQ(retried.answer(second, kWin).verdict, Verdict::Accepted);
}

TEST(SpinStateMachineTest, FreeSpinsAreUsedBeforeCoinsAndAutoSpinCountsDownOnThemToo) {
    SpinStateMachine machine;
    machine.setFreeSpinCount(3);
    machine.setAutoSpinCount(25);
    const SpinStateMachine::Start start = machine.start(kSignedIn, false);
    EXPECT_TRUE(start.freeSpin);
    const SpinStateMachine::Handled handled = machine.answer(start.spin, kWin);
    EXPECT_TRUE(handled.paidWithFreeSpin);
    EXPECT_FALSE(handled.spinButtonStopsAuto);
    // One accepted answer lowers both counts, free spins from 3 to 2 and auto spins from 25 to 24.
    EXPECT_EQ(machine.freeSpinCount(), 2);
    EXPECT_EQ(machine.autoSpinCount(), 24);
    // Two free spins remain, so the music goes on, the presentation announces no rest and the
    // chain continues.
    EXPECT_FALSE(machine.reelsStopped().stopMusic);
    EXPECT_FALSE(machine.presentationFinished().rest);
    EXPECT_EQ(machine.recordReloaded(false, 0), Next::Spin);
}

TEST(SpinStateMachineTest, APaidAutoSpinCountsDownToRestAndATapEndsIt) {
    SpinStateMachine machine;
    machine.setAutoSpinCount(2);
    std::uint64_t spin = machine.start(kSignedIn, false).spin;
    // On a paid auto spin the button is offered to stop the chain. On a free spin it is not, even
    // with auto spins left.
    EXPECT_TRUE(machine.answer(spin, kWin).spinButtonStopsAuto);
    machine.reelsStopped();
    machine.presentationFinished();
    ASSERT_EQ(machine.recordReloaded(false, 0), Next::Spin);
    spin = machine.start(kSignedIn, true).spin;
    // The count goes from 2 to 1 at the first answer and to 0 at this one, so the chain ends.
    EXPECT_EQ(finishSpin(machine, spin), Next::Nothing);
    EXPECT_EQ(machine.state(), State::Rest);

    SpinStateMachine tapped;
    tapped.setAutoSpinCount(SpinStateMachine::kUntilBonus);
    spin = tapped.start(kSignedIn, false).spin;
    // Stopping during a spin does not cancel it. The spin is still answered and finished, and only
    // the one after it is left out.
    tapped.stopAutoSpin();
    EXPECT_EQ(finishSpin(tapped, spin), Next::Nothing);
}

TEST(SpinStateMachineTest, WonFreeSpinsSwitchTheMusicAtTheNextSpinAndBackOnceTheyRunOut) {
    SpinStateMachine machine;
    std::uint64_t spin = machine.start(kSignedIn, false).spin;
    // No auto spins are set, so the single free spin won is what makes the machine ask for another
    // spin.
    ASSERT_EQ(finishSpin(machine, spin, 1), Next::Spin);

    SpinStateMachine::Start start = machine.start(kSignedIn, true);
    EXPECT_EQ(start.music, Music::FreeSpin);
    EXPECT_TRUE(start.freeSpin);
    EXPECT_TRUE(machine.answer(start.spin, kWin).paidWithFreeSpin);
    // This answer used the last free spin, so the music stops and the closing free-spin sound is
    // due.
    const SpinStateMachine::Presentation last = machine.reelsStopped();
    EXPECT_TRUE(last.stopMusic);
    EXPECT_TRUE(last.playFreeSpinEnd);
    machine.presentationFinished();
    ASSERT_EQ(machine.recordReloaded(false, 0), Next::Nothing);

    EXPECT_EQ(machine.start(kSignedIn, true).music, Music::Theme);
    machine.abandon();
    // The previous start already switched back to the theme music, so this one leaves it playing.
    // The abandon call in between frees the machine for a new start.
    EXPECT_EQ(machine.start(kSignedIn, true).music, Music::Keep);
}

TEST(SpinStateMachineTest, AnOverlayPausesTheChainAndItsCloseResumesIt) {
    SpinStateMachine machine;
    machine.setAutoSpinCount(5);
    const std::uint64_t spin = machine.start(kSignedIn, false).spin;
    // Four auto spins are left, which would normally give Next::Spin, but the one open overlay
    // holds the chain back.
    EXPECT_EQ(finishSpin(machine, spin, 0, false, 1), Next::Pause);
    EXPECT_EQ(machine.state(), State::Paused);
    EXPECT_EQ(machine.hold(0), Next::Spin);
}

TEST(SpinStateMachineTest, AnOverlayClosingDuringASpinStartsNoSecondOne) {
    SpinStateMachine machine;
    machine.setAutoSpinCount(5);
    const std::uint64_t spin = machine.start(kSignedIn, false).spin;
    EXPECT_EQ(machine.hold(1), Next::Pause);
    // An overlay that opens during a spin leaves the state alone, so the answer can still be
    // taken.
    EXPECT_EQ(machine.state(), State::Waiting);
    // The spin is still waiting here. Returning Next::Spin would ask for a second one on top of
    // it.
    EXPECT_EQ(machine.hold(0), Next::Nothing);
    EXPECT_EQ(machine.start(kSignedIn, true).refusal, Refusal::AlreadySpinning);
    EXPECT_EQ(machine.answer(spin, kWin).verdict, Verdict::Accepted);
}

TEST(SpinStateMachineTest, AfterABonusWinThePendingQueryDecidesWhatFollows) {
    struct Case {
        const char* name;
        bool bonusOpened;
        int pendingFreeSpins;
        int autoSpins;
        Next expected;
    };
    // A pending count of -1 stands for a failed query. Auto spins are counted before the spin's
    // own answer, so the row with 3 has 2 left when the query returns.
    const Case cases[] = {
        {"bonus game opened: it resumes the machine", true, -1, 0, Next::Nothing},
        {"failed query, nothing left: rest", false, -1, 0, Next::Nothing},
        {"failed query, auto spins left: go on", false, -1, 3, Next::Spin},
        {"pending free spins: spin", false, 4, 0, Next::Spin},
        {"zero pending: no paid spin by itself", false, 0, 0, Next::Nothing},
    };
    for (const Case& c : cases) {
        SpinStateMachine machine;
        machine.setAutoSpinCount(c.autoSpins);
        const std::uint64_t spin = machine.start(kSignedIn, false).spin;
        ASSERT_EQ(finishSpin(machine, spin, 0, true), Next::LoadBonus) << c.name;
        EXPECT_EQ(machine.pendingLoaded(c.bonusOpened, c.pendingFreeSpins, 0), c.expected)
            << c.name;
        // Nothing has two meanings: with an opened bonus game the machine waits to be resumed, so
        // Rest is checked only for the other rows.
        if (c.expected == Next::Nothing && !c.bonusOpened) {
            EXPECT_EQ(machine.state(), State::Rest) << c.name;
        }
    }
}

}  // namespace
