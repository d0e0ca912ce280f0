/*
 * Ties an answer to its request by comparing the player id and the echoed time with the stamp
 * taken at sending.
 */
#include "net/AnswerEcho.h"

#include <optional>

#include "engine/base/UnixClock.h"
#include "net/Server.h"

AnswerEcho::Sent AnswerEcho::now() {
    return {Server::getIDCode(), engine::UnixClock::current().nowSeconds()};
}

bool AnswerEcho::repeatsRequestTime(const AnswerObject& answer, std::int64_t sentLt,
                                    std::int64_t now) {
    const std::optional<std::int64_t> lt = answer.number<std::int64_t>("lt");
    if (!lt || *lt != sentLt) {
        return false;
    }
    // The distance counts in both directions: an lt of 1000 passes from 940 to 1060.
    const std::int64_t drift = now >= *lt ? now - *lt : *lt - now;
    return drift <= kWindowSeconds;
}

bool AnswerEcho::matches(const AnswerObject& answer, const Sent& sent, std::int64_t now,
                         const char* idMember) {
    // An absent id member compares unequal even to an empty idCode.
    return answer.text(idMember) == sent.idCode && repeatsRequestTime(answer, sent.lt, now);
}
