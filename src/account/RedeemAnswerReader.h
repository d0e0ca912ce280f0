#pragma once

#include <cstdint>
#include <string>

#include "ui/ScreenConnection.h"

// What the player's "redeem" request was sent with, so that its answer can be checked.
struct RedeemRequest {
    std::string idCode;
    std::int64_t lt = 0;
};

// What a "redeem" answer says.
struct RedeemResult {
    enum class Outcome { Credited, Used, Unknown, Failed };

    Outcome outcome = Outcome::Failed;
    // The coins credited; only with Credited.
    double coins = 0.0;

    // The string-table key of the message the player sees.
    const char* messageKey() const;
};

// Reads a "redeem" answer. "ok" credits only when the answer echoes the ID code and the "lt" it
// was sent with, within a minute of `now`, and names a number of coins that parses and is not
// negative; "used" and "no" are the code's refusals; anything else is a failure.
class RedeemAnswerReader {
public:
    RedeemAnswerReader() = delete;

    static RedeemResult read(const ScreenConnection::Answer& answer, const RedeemRequest& sent,
                             std::int64_t now);

private:
    static RedeemResult readCredit(const AnswerObject& answer, const RedeemRequest& sent,
                                   std::int64_t now);
};
