#pragma once

#include <cstdint>

#include "server/math/BonusRing.h"
#include "server/math/BonusStake.h"
#include "server/math/Random.h"

namespace server {

// The state of an unfinished bonus game, as the server keeps it between plays; the fields are
// those of the "loadscatterandbonus" answer.
struct BonusState {
    // Chips held and not yet staked ("bcapital").
    int chips = 0;
    // Coin value of one chip ("bbet"), in millionths of a coin.
    std::int64_t chipValueMicros = 0;
    // Free plays still due ("bfreenum"); they replay `stake`.
    int freePlays = 0;
    // The chips of the last paid play; "belems" while free plays are due.
    BonusStake stake;
    // Chips won so far ("bwin").
    int totalWin = 0;

    bool operator==(const BonusState&) const = default;
};

enum class BonusPlayStatus {
    Played,
    EmptyStake,
    StakeAboveChips,
    // A paid play while free plays are due, or a free play while none is.
    WrongPlayKind,
    // A free play must carry the chips of the paid play that earned it.
    FreePlayStakeChanged,
};

struct BonusPlay {
    BonusPlayStatus status = BonusPlayStatus::Played;
    // The box on which the light stops, 0 to 23.
    int box = 0;
    int prize = 0;
    int freePlays = 0;
    // The game is over: no chips left to stake and no free plays due.
    bool final = false;
};

// The rules of the bonus game: a paid play stakes chips from those held, a free play replays
// the stake that earned it; the light stops on a drawn box, an item box pays its multiplier per
// chip on its item, a lucky box gives free plays. The game ends with its last chip and free play.
class BonusGame {
public:
    explicit BonusGame(BonusState state) : state_(std::move(state)) {}

    // A new game of `chips` chips worth `chipValueMicros` millionths of a coin each.
    static BonusGame start(int chips, std::int64_t chipValueMicros);

    // Plays once when the request is valid, otherwise changes nothing and says why.
    BonusPlay play(const BonusStake& stake, bool freePlay, const BonusRing& ring, Random& random);
    // Adds the chips of another bonus game won while this one is unfinished, converted to this
    // game's chip value and rounded up in the player's favour.
    void addChips(int chips, std::int64_t chipValueMicros);

    const BonusState& state() const { return state_; }
    bool isOver() const { return state_.chips == 0 && state_.freePlays == 0; }
    // The coins the game pays at its end, in millionths: the chips won times the chip value.
    std::int64_t coinsWonMicros() const { return state_.totalWin * state_.chipValueMicros; }

private:
    BonusPlayStatus check(const BonusStake& stake, bool freePlay) const;

    BonusState state_;
};

}  // namespace server
