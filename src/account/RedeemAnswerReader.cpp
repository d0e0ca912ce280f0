/*
 * Turns a "redeem" answer into an outcome, the coins to announce and a message key. A default
 * `RedeemResult` is a failure with 0 coins, so each early `return {}` refuses the credit.
 */
#include "account/RedeemAnswerReader.h"

#include "net/AnswerEcho.h"

const char* RedeemResult::messageKey() const {
    switch (outcome) {
        case Outcome::Credited:
            return "RedeemSuccess";
        case Outcome::Used:
            return "RedeemCodeUsed";
        case Outcome::Unknown:
            return "RedeemCodeNo";
        // Leaves the switch for the shared return below, which gives any other value a key too.
        case Outcome::Failed:
            break;
    }
    return "RedeemFailed";
}

RedeemResult RedeemAnswerReader::read(const ScreenConnection::Answer& answer,
                                      const RedeemRequest& sent, std::int64_t now) {
    using Outcome = RedeemResult::Outcome;
    if (!answer) {
        return {};
    }
    // A missing field compares unequal to all three words and so ends as a failure.
    const std::optional<std::string> result = answer->text("result");
    if (result == "used") {
        return {Outcome::Used};
    }
    if (result == "no") {
        return {Outcome::Unknown};
    }
    if (result == "ok") {
        return readCredit(*answer, sent, now);
    }
    return {};
}

RedeemResult RedeemAnswerReader::readCredit(const AnswerObject& answer, const RedeemRequest& sent,
                                            std::int64_t now) {
    const std::optional<double> coins = answer.number<double>("coins");
    // Zero coins pass as a credit; -5 or a missing number fails even if the echo matches.
    if (!AnswerEcho::matches(answer, {sent.idCode, sent.lt}, now) || !coins || *coins < 0.0) {
        return {};
    }
    return {RedeemResult::Outcome::Credited, *coins};
}
