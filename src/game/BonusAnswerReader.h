#pragma once

#include <cstdint>
#include <optional>

#include "game/BonusInfo.h"
#include "game/BonusOutcome.h"
#include "net/AnswerEcho.h"
#include "net/AnswerObject.h"

// Reads the bonus game's answers: a play ("bonus") and the unfinished game of a theme
// ("loadscatterandbonus").
class BonusAnswerReader {
public:
    enum class Verdict {
        Played,
        // The transport failed or the answer has no "code": "LoadInfoFailed".
        Failed,
        // A "code" other than "ok", no usable "result", or a play that does not echo the
        // request's player and "lt" (AnswerEcho): "SpinFailed".
        Refused,
    };
    struct PlayAnswer {
        Verdict verdict = Verdict::Failed;
        BonusOutcome outcome;
    };

    BonusAnswerReader() = delete;

    // The answer to the play `sent`, read at `now`.
    static PlayAnswer readPlay(const std::optional<AnswerObject>& answer,
                               const AnswerEcho::Sent& sent, std::int64_t now);
    // The unfinished bonus game of theme `gid`: chips held ("bcapital" > 0) at a chip value
    // ("bbet" > 0); nothing when there is none or the answer failed.
    static std::optional<BonusInfo> readPending(const std::optional<AnswerObject>& answer, int gid);
};
