/*
 * Decides what a spin may do next, while the caller does the work and reports back. A played spin
 * goes through start(), answer(), reelsStopped() and presentationFinished(); recordReloaded(),
 * pendingLoaded() or hold() then tell whether another follows. The number given out by start()
 * ties an answer or a timeout to its spin. The counts of auto and free spins decide whether play
 * continues, and the free-spin flags carry a change of music over to the next start.
 */
#include "game/SpinStateMachine.h"

#include <algorithm>

namespace {

constexpr const char* kCodeOk = "ok";
constexpr const char* kCodeLessCoin = "lesscoin";
constexpr const char* kCodeLessLevel = "lesslv";

}  // namespace

void SpinStateMachine::setAutoSpinCount(int count) {
    // Counts are kept at 0 or above, which lets the rest of the code treat "not 0" as "some left".
    autoSpinCount_ = std::max(count, 0);
}

void SpinStateMachine::setFreeSpinCount(int count) {
    freeSpinCount_ = std::max(count, 0);
}

SpinStateMachine::Start SpinStateMachine::start(const Conditions& conditions, bool musicPlaying) {
    // Checked first: a press or an overlay's hold() during a spin must not reach the checks,
    // whose warnings and forced rest would act on the spin that runs.
    if (spinning_) {
        return {Refusal::AlreadySpinning};
    }
    if (!conditions.serverTimeKnown) {
        return {Refusal::NeedServer};
    }
    if (!conditions.signedIn) {
        return {Refusal::NeedLogin};
    }
    // A free spin needs no coins, so the bet is compared only when none is left.
    if (conditions.totalBet > conditions.coins && freeSpinCount_ <= 0) {
        return {Refusal::LessCoins};
    }
    spinning_ = true;
    state_ = State::Waiting;
    // A new number per spin lets a late reply to an earlier one be told apart; 0 means that no
    // answer is awaited.
    waitingSpin_ = ++lastSpin_;
    // The free spin is only announced here. It is taken off in answer(), so a refused spin does
    // not use it up.
    return {Refusal::None, waitingSpin_, freeSpinCount_ > 0, musicForStart(musicPlaying)};
}

void SpinStateMachine::stopAutoSpin() {
    // The running spin still plays to its end; only the ones after it are dropped.
    if (spinning_) {
        autoSpinCount_ = 0;
    }
}

SpinStateMachine::Handled SpinStateMachine::answer(std::uint64_t spin, const Answer& answer) {
    if (spin == 0 || spin != waitingSpin_) {
        return {};
    }
    // Whatever it says, this was the answer: a second copy of it is dropped.
    waitingSpin_ = 0;
    Handled handled;
    handled.verdict = Verdict::Warning;
    if (!answer.ok) {
        handled.warning = "LoadInfoFailed";
    } else if (answer.code == kCodeLessCoin) {
        handled.warning = "LessCoin";
        handled.reloadRecord = true;
    } else if (answer.code == kCodeLessLevel) {
        handled.warning = "LessLV";
    } else if (answer.code != kCodeOk) {
        handled.warning = "SpinFailed";
    } else if (!answer.symbolsValid) {
        handled.warning = "SpinDataError";
    } else {
        handled.verdict = Verdict::Accepted;
    }
    // A warning leaves the counts alone and spinning_ set, so start() keeps refusing until retry()
    // or abandon() is called.
    if (handled.verdict == Verdict::Warning) {
        state_ = State::Warning;
        return handled;
    }
    handled.paidWithFreeSpin = freeSpinCount_ > 0;
    if (handled.paidWithFreeSpin) {
        --freeSpinCount_;
    }
    // A free spin uses up an auto spin as well: 3 free and 5 auto spins become 2 and 4. The button
    // does not stop the auto spins until the free ones are gone.
    if (autoSpinCount_ != 0) {
        --autoSpinCount_;
    }
    handled.spinButtonStopsAuto = autoSpinCount_ > 0 && freeSpinCount_ == 0;
    state_ = State::Stopping;
    return handled;
}

bool SpinStateMachine::timedOut(std::uint64_t spin) {
    if (spin == 0 || spin != waitingSpin_ || state_ != State::Waiting) {
        return false;
    }
    // waitingSpin_ is kept, so an answer that comes after the timeout is still handled, unless
    // retry() or abandon() has cleared it. The state check makes a second timeout of the same spin
    // return false.
    state_ = State::Warning;
    return true;
}

void SpinStateMachine::retry() {
    waitingSpin_ = 0;
    // Auto spins end here, but free spins are the player's and stay.
    autoSpinCount_ = 0;
    spinning_ = false;
    state_ = State::Rest;
}

SpinStateMachine::Stop SpinStateMachine::abandon() {
    waitingSpin_ = 0;
    state_ = State::Rest;
    // Forced, so the stop is reported even with spins left; both counts are kept.
    return stop(true);
}

SpinStateMachine::Presentation SpinStateMachine::reelsStopped() {
    state_ = State::Presenting;
    // Read before the flag is cleared below, as the end sound depends on it. After the last free
    // spin with no auto spins left, the music stops and that sound plays; with auto spins left,
    // the music runs on until the next start changes it.
    const bool musicWasFreeSpin = freeSpinMusic_;
    if (freeSpinCount_ == 0 && freeSpinMusic_) {
        freeSpinMusic_ = false;
        freeSpinEnded_ = true;
    }
    Presentation presentation;
    if (autoSpinCount_ == 0 && freeSpinCount_ == 0) {
        presentation.stopMusic = true;
        presentation.playFreeSpinEnd = musicWasFreeSpin;
    }
    return presentation;
}

void SpinStateMachine::freeSpinsWon(int count) {
    if (count <= 0) {
        return;
    }
    // Only a win from 0 asks for the free-spin music; more spins won during a series just add to
    // the count.
    if (freeSpinCount_ == 0) {
        freeSpinWon_ = true;
    }
    freeSpinCount_ += count;
}

SpinStateMachine::Stop SpinStateMachine::presentationFinished() {
    state_ = State::Finishing;
    // With auto or free spins left this returns an empty Stop, but spinning_ is cleared either way
    // so that the next start() is let through.
    return stop(false);
}

SpinStateMachine::Next SpinStateMachine::recordReloaded(bool bonusWon, int holdCount) {
    if (bonusWon) {
        return Next::LoadBonus;
    }
    return hold(holdCount);
}

SpinStateMachine::Next SpinStateMachine::pendingLoaded(bool bonusOpened, int pendingFreeSpins,
                                                       int holdCount) {
    // A negative number means that the count is not known and keeps the present one, whereas 0
    // replaces it.
    if (pendingFreeSpins >= 0) {
        setFreeSpinCount(pendingFreeSpins);
    }
    // An opened bonus game holds the machine and calls hold() when it closes. Otherwise hold()
    // continues with free or auto spins left, and rests (buttons enabled) without: a failed
    // query or "no free spins" must not leave the machine disabled or start a paid spin.
    if (bonusOpened) {
        return Next::Nothing;
    }
    return hold(holdCount);
}

SpinStateMachine::Next SpinStateMachine::hold(int holdCount) {
    if (holdCount != 0) {
        freeSpinMusic_ = false;
        // A running spin keeps its state; the pause is only reported to the caller.
        if (!spinning_) {
            state_ = State::Paused;
        }
        return Next::Pause;
    }
    if (spinning_) {
        return Next::Nothing;
    }
    if (freeSpinCount_ > 0 || autoSpinCount_ > 0) {
        // Nothing is started here: the caller has to call start(), which makes its own checks.
        return Next::Spin;
    }
    state_ = State::Rest;
    return Next::Nothing;
}

SpinStateMachine::Stop SpinStateMachine::stop(bool force) {
    spinning_ = false;
    if ((autoSpinCount_ != 0 || freeSpinCount_ != 0) && !force) {
        return {};
    }
    // The flag has to be copied into the result before the next line clears it.
    Stop stopped{true, freeSpinMusic_};
    freeSpinMusic_ = false;
    return stopped;
}

SpinStateMachine::Music SpinStateMachine::musicForStart(bool musicPlaying) {
    // Music that plays is left alone unless a series of free spins has begun or ended since.
    if (musicPlaying && !freeSpinWon_ && !freeSpinEnded_) {
        return Music::Keep;
    }
    if (freeSpinWon_) {
        freeSpinWon_ = false;
        freeSpinMusic_ = true;
    } else if (freeSpinEnded_) {
        freeSpinEnded_ = false;
        freeSpinMusic_ = false;
    } else {
        // No change is pending and nothing plays, so the count alone picks the tune.
        freeSpinMusic_ = freeSpinCount_ > 0;
    }
    return freeSpinMusic_ ? Music::FreeSpin : Music::Theme;
}
