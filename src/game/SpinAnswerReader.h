#pragma once

#include "game/SpinAnswer.h"
#include "ui/ScreenConnection.h"

// Reads the answer of "spin": elements of "result" and "lines" that are not integers are
// skipped, "prize" counts only in floating-point form, absent counts are 0.
class SpinAnswerReader {
public:
    static constexpr std::size_t kSymbolCount = 15;

    SpinAnswerReader() = delete;

    static SpinAnswer read(const ScreenConnection::Answer& answer);
};
