#pragma once

#include <cstdint>
#include <string>

#include "net/AnswerObject.h"

// What the answers that credit coins or change identity must repeat of their request: the
// request's "lt", with the client clock at most kWindowSeconds from it (so a stale or replayed
// answer is refused), and the player they name. Pure.
class AnswerEcho {
public:
    static constexpr std::int64_t kWindowSeconds = 60;

    // The stamp of one request, remembered to check its answer.
    struct Sent {
        std::string idCode;
        std::int64_t lt = 0;
    };

    AnswerEcho() = delete;

    // The stamp of a request sent now by the signed-in player.
    static Sent now();
    static bool repeatsRequestTime(const AnswerObject& answer, std::int64_t sentLt,
                                   std::int64_t now);
    // The answer's `idMember` ("uid"; the invitation answers use "me") is the sender's and its
    // "lt" repeats the request's, checked at `now`.
    static bool matches(const AnswerObject& answer, const Sent& sent, std::int64_t now,
                        const char* idMember = "uid");
};
