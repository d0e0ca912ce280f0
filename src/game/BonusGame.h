#pragma once

#include <cstdint>
#include <optional>

#include "game/BonusBars.h"
#include "game/BonusInfo.h"
#include "game/BonusLightRun.h"
#include "game/BonusOutcome.h"

// The decisions of the bonus game, without nodes: the chips held and placed, the plays with
// their numbers, the light, the settling of each play, the free plays and the stake placed
// again for the next paid play. Every play has a number; only the answer of the running play
// settles it, so an answer that comes after its play timed out is dropped, and the state is
// taken again from the server ("loadscatterandbonus") before the next play.
class BonusGame {
public:
    enum class AddResult { Added, BarFull, NoChipsLeft };
    enum class ClickSound { None, BetAdd, BetMinus };
    struct Click {
        bool moved = false;
        ClickSound sound = ClickSound::None;
        // A bar refused because no chip is left ("BonusCapitalLess").
        bool noChipsLeft = false;
    };
    enum class StartResult { Started, EmptyStake, Busy, ReloadFirst };
    struct Play {
        std::uint64_t number = 0;
        bool free = false;
        // The "elems" parameter.
        std::string elems;
    };
    // What a settled play asks of the screen.
    struct Settlement {
        BonusOutcome outcome;
        // A free play is due: it starts at once.
        bool playsOn = false;
        bool final = false;
    };

    // Light state: 0 idle, 1 running, 2 ready to stop, 3 stopping.
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 1;
    static constexpr int kReadyToStop = 2;
    static constexpr int kStopping = 3;
    // Tags of the chip buttons.
    static constexpr int kAllMinusTag = 0;
    static constexpr int kAllPlusTag = 1;
    static constexpr int kGoTag = 9;
    static constexpr int kFirstBarTag = 10;
    // A game resumed during free plays starts with the light on the first lucky box.
    static constexpr int kResumeBox = 5;

    BonusGame() = default;
    explicit BonusGame(const BonusInfo& info);

    AddResult betAdd(int bar);
    bool betMinus(int bar);
    // The chip buttons by tag: 0 one chip off every bar, 1 one chip onto every bar up to the
    // first that refuses, 10 to 17 one chip onto bar tag - 10.
    Click betClick(int tag);

    // The stake of a game left during free plays, put back on the bars with the light on
    // kResumeBox; false (nothing
    // changes) when no free play is due or `belems` does not give eight counts.
    bool resume(const std::string& belems);

    // Starts a play with the chips on the bars.
    StartResult start(Play& play);
    // The answer of play `number`; false, and nothing changes, when that play is not the
    // running one (it timed out, failed or was overtaken).
    bool receive(std::uint64_t number, const BonusOutcome& outcome);
    // Play `number` runs and has no answer yet.
    bool isCurrentPlay(std::uint64_t number) const {
        return playing_ && number == playNumber_ && !answer_;
    }
    // One frame of the light: true when it stepped. Settles the play when the light arrived.
    bool advance(float dt);
    // The settled play, once, after the frame in which the light arrived.
    std::optional<Settlement> takeSettlement();
    // Ends the running play without an outcome (no answer, a failed answer); the chips stay on
    // the bars and the state must be reloaded before the next play.
    void abort();
    // The server's state after an aborted play.
    void reload(const BonusInfo& info);

    int lightState() const;
    int lightBox() const { return light_.box(); }
    const BonusLightRun& light() const { return light_; }
    int capital() const { return capital_; }
    const BonusBars& bars() const { return bars_; }
    int freeNum() const { return freeNum_; }
    int totalWin() const { return totalWin_; }
    bool needsReload() const { return needsReload_; }

private:
    Settlement settle(const BonusOutcome& outcome);
    // Places the last stake again for a paid play, bar by bar while chips last.
    void restake();

    int capital_ = 0;
    BonusBars bars_;
    int freeNum_ = 0;
    int totalWin_ = 0;
    BonusLightRun light_;
    std::uint64_t playNumber_ = 0;
    bool playing_ = false;
    std::optional<BonusOutcome> answer_;
    std::optional<Settlement> settlement_;
    bool needsReload_ = false;
};
