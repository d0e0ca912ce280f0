/*
 * Fills a PendingSpins from one server answer, judging the bonus game and the free spins
 * separately, so a result may hold both, one or neither.
 */
#include "game/PendingSpinsReader.h"

std::optional<PendingSpins> PendingSpinsReader::read(const ScreenConnection::Answer& answer) {
    if (!answer) {
        return std::nullopt;
    }
    const AnswerObject& object = *answer;
    PendingSpins pending;
    const int capital = object.integerOr<int>("bcapital", 0);
    const double bet = object.fraction("bbet").value_or(0.0);
    if (capital > 0 && bet > 0) {
        pending.bonus = PendingSpins::BonusGame{
            capital, static_cast<float>(bet), object.textOr("belems", ""),
            object.integerOr<int>("bfreenum", 0), object.integerOr<int>("bwin", 0)};
    }
    pending.freeSpins = object.integer<int>("snum");
    // The line count and bet stay empty without a spin count; a count of 0 is still a count and
    // lets them be read.
    if (pending.freeSpins) {
        pending.lineCount = object.integer<int>("sline");
        pending.bet = object.fraction("sbet");
    }
    return pending;
}
