#pragma once

#include <cstdint>
#include <optional>

#include "net/AnswerEcho.h"
#include "net/AnswerObject.h"

// The answers of the claims ("reward", "vipdaily", "bankcash"): a claim counts only when its
// answer names the sender by a string "uid" and repeats the request's "lt" (AnswerEcho), read at
// `now`; the coins arrive with the reloaded record. Pure.
class ClaimAnswer {
public:
    ClaimAnswer() = delete;

    static bool accepted(const std::optional<AnswerObject>& answer, const AnswerEcho::Sent& sent,
                         std::int64_t now);
};
