/*
 * Runs the bonus game's stake and plays. Chips move between the capital and the bars; a start then
 * hands out a numbered play, the matching answer is held until the light can stop, and the light's
 * arrival settles it. The settlement can be taken once. An aborted play is not settled and blocks
 * the next start until a reload brings fresh figures.
 */
#include "game/BonusGame.h"

BonusGame::BonusGame(const BonusInfo& info)
    : capital_(info.bcapital), freeNum_(info.bfreenum), totalWin_(info.bwin) {}

// Moves one chip, so capital plus stake stays the same. The capital is checked first: without
// chips a full bar also reports NoChipsLeft.
BonusGame::AddResult BonusGame::betAdd(int bar) {
    if (capital_ < 1) {
        return AddResult::NoChipsLeft;
    }
    if (bars_.chipsOn(bar) >= BonusBars::kMaxChips) {
        return AddResult::BarFull;
    }
    --capital_;
    bars_.setChips(bar, bars_.chipsOn(bar) + 1);
    return AddResult::Added;
}

bool BonusGame::betMinus(int bar) {
    if (bars_.chipsOn(bar) < 1) {
        return false;
    }
    ++capital_;
    bars_.setChips(bar, bars_.chipsOn(bar) - 1);
    return true;
}

BonusGame::Click BonusGame::betClick(int tag) {
    Click click;
    if (tag == kAllMinusTag) {
        for (int bar = 0; bar < BonusBars::kBars; ++bar) {
            // The call stands left of the || so that it runs for each bar; the other way round,
            // the first success would skip the rest.
            click.moved = betMinus(bar) || click.moved;
        }
        click.sound = click.moved ? ClickSound::BetMinus : ClickSound::None;
        return click;
    }
    // This empty range stays for an unknown tag, which then moves nothing and makes no sound.
    int first = 0;
    int last = -1;
    if (tag == kAllPlusTag) {
        last = BonusBars::kBars - 1;
    } else if (tag >= kFirstBarTag && tag < kFirstBarTag + BonusBars::kBars) {
        first = last = tag - kFirstBarTag;
    }
    for (int bar = first; bar <= last; ++bar) {
        const AddResult added = betAdd(bar);
        // The first refusal ends the sweep. With 3 chips and room on the bars, bars 0 to 2 get one
        // each and bar 3 sets this flag, while the click still counts as moved.
        click.noChipsLeft = added == AddResult::NoChipsLeft;
        if (added != AddResult::Added) {
            break;
        }
        click.moved = true;
    }
    click.sound = click.moved ? ClickSound::BetAdd : ClickSound::None;
    return click;
}

// Puts back the stake of a game with free plays left, without charging the capital. On false the
// bars are unchanged.
bool BonusGame::resume(const std::string& belems) {
    if (freeNum_ < 1) {
        return false;
    }
    const std::optional<BonusBars> stake = BonusBars::fromElems(belems);
    if (!stake) {
        return false;
    }
    bars_ = *stake;
    light_.place(kResumeBox);
    return true;
}

BonusGame::StartResult BonusGame::start(Play& play) {
    if (bars_.total() == 0) {
        return StartResult::EmptyStake;
    }
    if (playing_) {
        return StartResult::Busy;
    }
    if (needsReload_) {
        return StartResult::ReloadFirst;
    }
    playing_ = true;
    answer_.reset();
    settlement_.reset();
    light_.start(light_.box());
    // The new number lets receive tell this play's answer from an earlier one's. `play` is written
    // only when the start succeeds.
    play = {++playNumber_, freeNum_ > 0, bars_.elems()};
    return StartResult::Started;
}

bool BonusGame::receive(std::uint64_t number, const BonusOutcome& outcome) {
    // Drops an answer that comes after an abort, belongs to an earlier play or is a second one for
    // this play.
    if (!playing_ || number != playNumber_ || answer_) {
        return false;
    }
    answer_ = outcome;
    return true;
}

bool BonusGame::advance(float dt) {
    if (!playing_) {
        return false;
    }
    // An early answer waits here until the light has run long enough to stop.
    if (answer_ && light_.isReadyToStop()) {
        light_.beginStop(answer_->result);
    }
    const bool stepped = light_.advance(dt);
    if (light_.hasArrived()) {
        playing_ = false;
        light_.halt();
        // Reading the answer relies on the light arriving only after beginStop, which is not
        // called without one.
        settlement_ = settle(*answer_);
    }
    return stepped;
}

std::optional<BonusGame::Settlement> BonusGame::takeSettlement() {
    std::optional<Settlement> taken = settlement_;
    settlement_.reset();
    return taken;
}

void BonusGame::abort() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    answer_.reset();
    light_.halt();
    // The play was started but its outcome was never applied, so the figures held here may be out
    // of date.
    needsReload_ = true;
}

void BonusGame::reload(const BonusInfo& info) {
    capital_ = info.bcapital;
    freeNum_ = info.bfreenum;
    totalWin_ = info.bwin;
    needsReload_ = false;
    // Without free plays or a readable stake, the bars keep their chips as far as the new capital
    // can pay for them.
    if (!resume(info.belems)) {
        restake();
    }
}

int BonusGame::lightState() const {
    if (!playing_) {
        return kIdle;
    }
    if (light_.phase() == BonusLightRun::Phase::Stopping) {
        return kStopping;
    }
    return light_.isReadyToStop() ? kReadyToStop : kRunning;
}

// The free play just used is taken off before new ones are added: 1 left and 2 won gives 2, and
// the game plays on. While it does, the stake stays without a new charge and `final` is reported
// as false.
BonusGame::Settlement BonusGame::settle(const BonusOutcome& outcome) {
    if (freeNum_ > 0) {
        --freeNum_;
    }
    totalWin_ += outcome.prize;
    if (outcome.free > 0) {
        freeNum_ += outcome.free;
    }
    Settlement settlement{outcome, freeNum_ > 0, false};
    if (settlement.playsOn) {
        return settlement;
    }
    settlement.final = outcome.final;
    if (!settlement.final) {
        restake();
    }
    return settlement;
}

// Charges the same stake again from bar 0 up, clearing a bar the remaining capital cannot cover.
// With 5 chips and bars of 3, 4 and 2, the 3 is paid, the 4 is cleared and the 2 is paid, leaving
// 0.
void BonusGame::restake() {
    for (int bar = 0; bar < BonusBars::kBars; ++bar) {
        if (capital_ < bars_.chipsOn(bar)) {
            bars_.setChips(bar, 0);
        } else {
            capital_ -= bars_.chipsOn(bar);
        }
    }
}
