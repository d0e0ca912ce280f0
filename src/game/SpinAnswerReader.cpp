/*
 * Copies the server's reply into a SpinAnswer, or hands back an untouched one when the reply
 * cannot be used.
 */
#include "game/SpinAnswerReader.h"

SpinAnswer SpinAnswerReader::read(const ScreenConnection::Answer& answer,
                                  const AnswerEcho::Sent& sent, std::int64_t now) {
    SpinAnswer spin;
    if (!answer) {
        return spin;
    }
    const AnswerObject& object = *answer;
    const std::optional<std::string> code = object.text("code");
    if (!code || (*code == "ok" && !AnswerEcho::matches(object, sent, now))) {
        return spin;
    }
    // This says only that a usable reply came: refusals get here too, and
    // SpinStateMachine::answer() sorts them by their code.
    spin.verdict.ok = true;
    spin.verdict.code = *code;
    spin.symbols = object.integersOf<int>("result");
    // Skipped elements shorten the list, so 14 integers and one text fail here.
    spin.verdict.symbolsValid = spin.symbols.size() == kSymbolCount;
    spin.bigWin = object.textOr("bigwin", "") == "1";
    spin.capital = object.numberOr<int>("capital", 0);
    spin.freeSpins = object.numberOr<int>("freespin", 0);
    spin.prize = object.fraction("prize").value_or(0.0);
    spin.lines = object.integersOf<int>("lines");
    return spin;
}
