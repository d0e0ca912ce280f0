/*
 * Turns server answers into a play's verdict and outcome, or into an unfinished game to resume.
 * Fields a result cannot do without reject the answer, while the others fall back to 0, false or
 * an empty text.
 */
#include "game/BonusAnswerReader.h"

BonusAnswerReader::PlayAnswer BonusAnswerReader::readPlay(const std::optional<AnswerObject>& answer,
                                                          const AnswerEcho::Sent& sent,
                                                          std::int64_t now) {
    if (!answer || !answer->text("code")) {
        // The empty braces mean Failed, the default verdict.
        return {};
    }
    const std::optional<int> result = answer->integer<int>("result");
    // The result is tested for presence before it is read; 0 is a valid result.
    if (answer->text("code") != "ok" || !result || *result < 0 ||
        !AnswerEcho::matches(*answer, sent, now)) {
        return {Verdict::Refused, {}};
    }
    BonusOutcome outcome;
    outcome.result = *result;
    outcome.free = answer->integerOr<int>("free", 0);
    outcome.prize = answer->integerOr<int>("prize", 0);
    // Only the text "1" marks the final play; a missing field does not.
    outcome.final = answer->text("final") == "1";
    return {Verdict::Played, outcome};
}

std::optional<BonusInfo> BonusAnswerReader::readPending(const std::optional<AnswerObject>& answer,
                                                        int gid) {
    if (!answer) {
        return std::nullopt;
    }
    const int capital = answer->integerOr<int>("bcapital", 0);
    const std::optional<double> bet = answer->real("bbet");
    // A missing "bcapital" was read as 0, so it ends here too.
    if (capital <= 0 || !bet || *bet <= 0.0) {
        return std::nullopt;
    }
    BonusInfo info;
    // The theme comes from the caller, not from the answer.
    info.gid = gid;
    info.bcapital = capital;
    info.bbet = static_cast<float>(*bet);
    info.belems = answer->textOr("belems", "");
    info.bfreenum = answer->integerOr<int>("bfreenum", 0);
    info.bwin = answer->integerOr<int>("bwin", 0);
    return info;
}
