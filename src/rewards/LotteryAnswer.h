#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/AnswerEcho.h"
#include "net/AnswerObject.h"

// The answer of "lottery" to the request `sent`, read at `now`. Without a string "uid" and a
// string "result" it failed to load; a "result" that is not a sector from 0 to 11, or an answer
// that does not echo the sender and the request's "lt" (AnswerEcho), is a failed spin. Pure.
struct LotteryAnswer {
    enum class Outcome { LoadFailed, SpinFailed, Won };

    static LotteryAnswer read(const std::optional<AnswerObject>& answer,
                              const AnswerEcho::Sent& sent, std::int64_t now);

    Outcome outcome = Outcome::LoadFailed;
    // The sector won, for `Won`.
    int sector = 0;

    bool operator==(const LotteryAnswer&) const = default;
};
