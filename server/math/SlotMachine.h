#pragma once

#include <array>

#include "server/math/LineEvaluator.h"
#include "server/math/Random.h"
#include "server/math/SpinOutcome.h"
#include "server/math/ThemeInfo.h"
#include "server/math/Window.h"

namespace server {

// One theme's machine: its reel strips, its line pay table and the feature awards. A spin draws
// one stop per strip and evaluates the lines in play, the scatters and the bonus symbols.
class SlotMachine {
public:
    using Stops = std::array<int, ThemeInfo::kReels>;

    // `theme` and `paytable` must outlive the machine.
    SlotMachine(const ThemeInfo& theme, const Paytable& paytable, int bigWinMultiple);

    SpinOutcome spin(int lineCount, Random& random) const;
    // The outcome of a window with lines 0 to `lineCount` - 1 in play.
    SpinOutcome evaluate(const Window& window, int lineCount) const;

    Stops drawStops(Random& random) const;
    // The window whose top row shows each strip's symbol at its stop.
    Window windowAt(const Stops& stops) const;

    const ThemeInfo& theme() const { return theme_; }
    const LineEvaluator& evaluator() const { return evaluator_; }
    int bigWinMultiple() const { return bigWinMultiple_; }
    // A spin is a big win when its lines pay at least this many bets per line.
    int bigWinThreshold(int lineCount) const { return bigWinMultiple_ * lineCount; }

private:
    const ThemeInfo& theme_;
    LineEvaluator evaluator_;
    int bigWinMultiple_;
};

}  // namespace server
