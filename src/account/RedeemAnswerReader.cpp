#include "account/RedeemAnswerReader.h"

#include "net/SessionAnswers.h"

namespace {

bool echoesRequestTime(const AnswerObject& answer, std::int64_t sentLt, std::int64_t now) {
    const std::optional<std::int64_t> lt = answer.number<std::int64_t>("lt");
    if (!lt || *lt != sentLt) {
        return false;
    }
    const std::int64_t drift = now >= *lt ? now - *lt : *lt - now;
    return drift <= SessionAnswers::kEchoWindowSeconds;
}

}  // namespace

const char* RedeemResult::messageKey() const {
    switch (outcome) {
        case Outcome::Credited:
            return "RedeemSuccess";
        case Outcome::Used:
            return "RedeemCodeUsed";
        case Outcome::Unknown:
            return "RedeemCodeNo";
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
    if (answer.text("uid") != sent.idCode || !echoesRequestTime(answer, sent.lt, now) || !coins ||
        *coins < 0.0) {
        return {};
    }
    return {RedeemResult::Outcome::Credited, *coins};
}
