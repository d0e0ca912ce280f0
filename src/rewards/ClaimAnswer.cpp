/*
 * Tests that an answer exists before dereferencing it for the echo check.
 */
#include "rewards/ClaimAnswer.h"

bool ClaimAnswer::accepted(const std::optional<AnswerObject>& answer, const AnswerEcho::Sent& sent,
                           std::int64_t now) {
    return answer && AnswerEcho::matches(*answer, sent, now);
}
