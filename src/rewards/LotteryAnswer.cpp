/*
 * Sorts a lottery answer by checks in a fixed order: missing strings first, then sector range and
 * echo. With "result" "12" the spin fails.
 */
#include "rewards/LotteryAnswer.h"

#include "rewards/LotteryWheel.h"

LotteryAnswer LotteryAnswer::read(const std::optional<AnswerObject>& answer,
                                  const AnswerEcho::Sent& sent, std::int64_t now) {
    if (!answer || !answer->text("uid") || !answer->text("result")) {
        // The 0 is only a filler; sector 0 can also be won, so callers must test `outcome` first.
        return {Outcome::LoadFailed, 0};
    }
    const std::optional<int> sector = answer->number<int>("result");
    if (!sector || *sector < 0 || *sector >= LotteryWheel::kSectorCount ||
        !AnswerEcho::matches(*answer, sent, now)) {
        return {Outcome::SpinFailed, 0};
    }
    return {Outcome::Won, *sector};
}
