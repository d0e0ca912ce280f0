#pragma once

#include <optional>
#include <string>

#include "net/AnswerObject.h"

// The answer of "lottery" for the sender `idCode`. Without a string "uid" and a string "result"
// it failed to load; a "result" that is not a sector from 0 to 11 or a "uid" of another player
// is a failed spin. Pure.
struct LotteryAnswer {
    enum class Outcome { LoadFailed, SpinFailed, Won };

    static LotteryAnswer read(const std::optional<AnswerObject>& answer, const std::string& idCode);

    Outcome outcome = Outcome::LoadFailed;
    // The sector won, for `Won`.
    int sector = 0;

    bool operator==(const LotteryAnswer&) const = default;
};
