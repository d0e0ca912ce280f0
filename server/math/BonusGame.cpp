/*
 * Runs the chip accounting of a bonus game. A play is checked first, then paid for with chips or a
 * free play, then resolved by the ring, and its outcome is booked in the state. Prizes go to
 * `totalWin` and never back to `chips`, so winnings cannot be staked again.
 */
#include "server/math/BonusGame.h"

namespace server {

BonusGame BonusGame::start(int chips, std::int64_t chipValueMicros) {
    BonusState state;
    state.chips = chips;
    state.chipValueMicros = chipValueMicros;
    return BonusGame(state);
}

BonusPlay BonusGame::play(const BonusStake& stake, bool freePlay, const BonusRing& ring,
                          Random& random) {
    BonusPlay result;
    result.status = check(stake, freePlay);
    // A refused play leaves before the state is touched or a box is drawn.
    if (result.status != BonusPlayStatus::Played) {
        return result;
    }
    if (freePlay) {
        --state_.freePlays;
    } else {
        state_.chips -= stake.total();
        state_.stake = stake;
    }
    result.box = ring.drawBox(random);
    result.prize = ring.prizeFor(result.box, stake);
    result.freePlays = ring.box(result.box).freePlays;
    // The used free play is already taken off, so a lucky box hit during a free play extends the
    // run.
    state_.freePlays += result.freePlays;
    state_.totalWin += result.prize;
    result.final = isOver();
    return result;
}

BonusPlayStatus BonusGame::check(const BonusStake& stake, bool freePlay) const {
    // Free plays must be used up before chips can be staked again, and this test comes first, so a
    // wrong kind of play is reported even with an empty stake.
    if (freePlay != (state_.freePlays > 0)) {
        return BonusPlayStatus::WrongPlayKind;
    }
    if (stake.isEmpty()) {
        return BonusPlayStatus::EmptyStake;
    }
    if (freePlay) {
        return stake == state_.stake ? BonusPlayStatus::Played
                                     : BonusPlayStatus::FreePlayStakeChanged;
    }
    return stake.total() > state_.chips ? BonusPlayStatus::StakeAboveChips
                                        : BonusPlayStatus::Played;
}

void BonusGame::addChips(int chips, std::int64_t chipValueMicros) {
    if (chips <= 0) {
        return;
    }
    // A game without a chip value yet takes that of the added chips.
    if (state_.chipValueMicros <= 0) {
        state_.chipValueMicros = chipValueMicros;
    }
    // Rounds up by adding the divisor less one: 5 chips of 3000 are worth 15000, which in a game
    // with chips of 4000 gives 18999 / 4000 = 4 chips.
    const std::int64_t value = chips * chipValueMicros;
    state_.chips += static_cast<int>((value + state_.chipValueMicros - 1) / state_.chipValueMicros);
}

}  // namespace server
