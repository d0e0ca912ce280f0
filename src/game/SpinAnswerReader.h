#pragma once

#include <cstdint>

#include "game/SpinAnswer.h"
#include "net/AnswerEcho.h"
#include "ui/ScreenConnection.h"

// Reads the answer of "spin": elements of "result" and "lines" that are not integers are
// skipped, "prize" counts only in floating-point form, absent counts are 0. A played spin ("code"
// "ok") counts only when it echoes the request's player and "lt" (AnswerEcho); otherwise it
// reads as a failed answer. Refusals carry no echo.
class SpinAnswerReader {
public:
    static constexpr std::size_t kSymbolCount = 15;

    SpinAnswerReader() = delete;

    static SpinAnswer read(const ScreenConnection::Answer& answer, const AnswerEcho::Sent& sent,
                           std::int64_t now);
};
