#pragma once

#include <cstdint>

// The "lt" of the bonus plays. The server answers a request equal to an earlier one with that
// one's stored answer, and two free plays of one stake differ only in "lt": a play sent in the
// same second as the one before (a game left during a free play and resumed at once, a play
// again after a failed one) would get the earlier play's answer and never be played. Each play
// is therefore stamped later than the play before, at most kMaxLeadSeconds ahead of the clock.
class BonusPlayStamp {
public:
    // How far the stamps may run ahead of the clock; a clock this far behind the last stamp was
    // set back, and the stamps start again from it.
    static constexpr std::int64_t kMaxLeadSeconds = 5;

    BonusPlayStamp() = delete;

    // The "lt" of a play sent at `now` (Unix seconds).
    static std::int64_t next(std::int64_t now);

private:
    static std::int64_t last_;
};
