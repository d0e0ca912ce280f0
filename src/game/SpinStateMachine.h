#pragma once

#include <cstdint>
#include <string>

// The spin of the slot machine as states and transitions, with no nodes: the game scene feeds
// it the player's presses, the server's answers and the ends of its animations, and carries out
// what each transition decides (look of the controls, music, requests, warnings). It owns the
// counters that decide what follows a spin: auto spins, free spins and the free-spin music.
// Every spin has a number; an answer of any other spin than the one waiting is dropped, so a
// late answer of a spin that was retried or abandoned can neither start nor pay anything.
class SpinStateMachine {
public:
    enum class State {
        Rest,        // controls enabled, nothing out
        Waiting,     // reels turning, the spin request out
        Warning,     // a warning is shown; the reels may still turn
        Stopping,    // the answer came; the reels stop one after another
        Presenting,  // prize, lines, big win, free spins and bonus are shown
        Finishing,   // the player record reloads
        Paused,      // an overlay is open over the game
    };

    // The menu entry "until bonus": spins on until a bonus game is won.
    static constexpr int kUntilBonus = 2147483647;

    // What the scene knows when a spin is asked for.
    struct Conditions {
        bool serverTimeKnown = false;
        bool signedIn = false;
        double totalBet = 0;
        double coins = 0;
    };

    enum class Refusal { None, AlreadySpinning, NeedServer, NeedLogin, LessCoins };
    enum class Music { Keep, Theme, FreeSpin };

    struct Start {
        Refusal refusal = Refusal::None;
        // The number the answer must carry; 0 when refused.
        std::uint64_t spin = 0;
        // Sent as "fs": the spin uses a free spin.
        bool freeSpin = false;
        Music music = Music::Keep;
    };

    // The server's answer to a spin, as the reader found it.
    struct Answer {
        bool ok = false;            // transport and status "ok", a JSON object with a "code"
        std::string code;           // "ok", "lesscoin", "lesslv" or another refusal
        bool symbolsValid = false;  // "result" held exactly 15 integers
    };

    enum class Verdict {
        Dropped,  // not the spin waiting: nothing happens
        Warning,  // show `warning`; the reels keep turning
        Accepted  // pay and stop the reels
    };

    struct Handled {
        Verdict verdict = Verdict::Dropped;
        std::string warning;
        // "LessCoin" also reloads the record.
        bool reloadRecord = false;
        // Accepted: the spin used a free spin; otherwise its bet is taken from the coins.
        bool paidWithFreeSpin = false;
        // Accepted during a paid auto spin: the spin button is enabled again, so a tap ends it.
        bool spinButtonStopsAuto = false;
    };

    struct Presentation {
        // Auto and free spins are over: the music stops.
        bool stopMusic = false;
        // ... and the free-spin music was playing: the "freespinend" effect plays.
        bool playFreeSpinEnd = false;
    };

    // What `stop` leaves: either the machine keeps its spinning look for the next spin, or it
    // rests (controls enabled, music stopped, "freespinend" when the free-spin music played).
    struct Stop {
        bool rest = false;
        bool playFreeSpinEnd = false;
    };

    enum class Next { Nothing, Spin, Pause, LoadBonus };

    State state() const { return state_; }
    bool spinning() const { return spinning_; }
    int autoSpinCount() const { return autoSpinCount_; }
    int freeSpinCount() const { return freeSpinCount_; }
    bool freeSpinMusic() const { return freeSpinMusic_; }

    // The player's choices and the server's pending free spins.
    void setAutoSpinCount(int count);
    void setFreeSpinCount(int count);

    // Starts a spin unless one runs or a check refuses; `musicPlaying` tells whether background
    // music plays now. A refusal for less coins forces the machine to rest.
    Start start(const Conditions& conditions, bool musicPlaying);
    // The spin button pressed while the reels turn: no further automatic spin follows.
    void stopAutoSpin();
    // The answer of spin `spin`.
    Handled answer(std::uint64_t spin, const Answer& answer);
    // The 60 s without an answer passed for `spin`: true when its time-out warning shows.
    bool timedOut(std::uint64_t spin);
    // The warning's retry: the spin waiting is abandoned (its answer will be dropped) and auto
    // spin ends; the scene reloads the pending free spins and the record, then starts again.
    void retry();
    // The warning closed without a retry: the machine rests.
    Stop abandon();
    // The last reel bounced (and the pause after it passed).
    Presentation reelsStopped();
    // The answer won `count` free spins, added when the presentation shows them.
    void freeSpinsWon(int count);
    // The presentation ended: the spin stops and the record reloads.
    Stop presentationFinished();
    // The record reload ended, whatever its outcome.
    Next recordReloaded(bool bonusWon, int holdCount);
    // The pending bonus and free spins were asked for: `bonusOpened` when a bonus game opened,
    // `pendingFreeSpins` the server's count when it told one (negative otherwise).
    Next pendingLoaded(bool bonusOpened, int pendingFreeSpins, int holdCount);
    // Continues auto and free spins, or pauses while an overlay is open.
    Next hold(int holdCount);
    // Finishes the spin; without `force` the machine keeps its spinning look while auto or
    // free spins remain.
    Stop stop(bool force);

private:
    Music musicForStart(bool musicPlaying);

    State state_ = State::Rest;
    bool spinning_ = false;
    int autoSpinCount_ = 0;
    int freeSpinCount_ = 0;
    bool freeSpinWon_ = false;
    bool freeSpinEnded_ = false;
    bool freeSpinMusic_ = false;
    std::uint64_t lastSpin_ = 0;
    // The spin whose answer is awaited; 0 when none is.
    std::uint64_t waitingSpin_ = 0;
};
