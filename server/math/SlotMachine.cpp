/*
 * Turns random numbers into a finished spin in three steps: one stop per reel, the window those
 * stops show, then the evaluation of that window. Evaluation draws no random numbers, so a given
 * window and line count produce the same outcome each time. The machine is not changed by a spin;
 * the generator passed in is the only state that moves.
 */
#include "server/math/SlotMachine.h"

#include <algorithm>

#include "protocol/Paylines.h"

namespace server {

SlotMachine::SlotMachine(const ThemeInfo& theme, const Paytable& paytable, int bigWinMultiple)
    : theme_(theme), evaluator_(theme.elementCount, paytable), bigWinMultiple_(bigWinMultiple) {}

SpinOutcome SlotMachine::spin(int lineCount, Random& random) const {
    return evaluate(windowAt(drawStops(random)), lineCount);
}

SpinOutcome SlotMachine::evaluate(const Window& window, int lineCount) const {
    SpinOutcome outcome;
    outcome.window = window;
    const int lines = std::clamp(lineCount, 0, protocol::Paylines::kCount);
    // A line's pay-table key is the sum of its cells' keys: symbol times the reel's place value.
    std::array<std::array<int, Window::kRows>, Window::kReels> cellKeys{};
    // The last reel has place value 1 and each reel to its left has elementCount times more, so a
    // line reads as a five-digit number in that base. With 13 elements, symbols 2, 0, 0, 0, 1 give
    // 2 * 28561 + 1 = 57123.
    int placeValue = 1;
    for (int reel = Window::kReels - 1; reel >= 0; --reel) {
        for (int row = 0; row < Window::kRows; ++row) {
            cellKeys[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)] =
                window.at(row, reel) * placeValue;
        }
        placeValue *= evaluator_.elementCount();
    }
    for (int line = 0; line < lines; ++line) {
        const protocol::Paylines::Rows& rows = protocol::Paylines::rows(line);
        int key = 0;
        for (std::size_t reel = 0; reel < Window::kReels; ++reel) {
            key += cellKeys[reel][static_cast<std::size_t>(rows[reel])];
        }
        const int pay = evaluator_.payAt(key);
        if (pay > 0) {
            outcome.wins.push_back({line, pay});
            outcome.linePay += pay;
        }
    }
    outcome.scatters = window.count(theme_.scatter());
    outcome.bonusSymbols = window.count(theme_.bonus());
    // Award tables end at index 5, so a window passed in with more symbols earns the top award
    // instead of reading past the end.
    const auto awardIndex = [](int count) {
        return static_cast<std::size_t>(std::min(count, ThemeInfo::kMaxFeatureSymbols));
    };
    outcome.freeSpins = theme_.freeSpins[awardIndex(outcome.scatters)];
    outcome.bonusChips = theme_.bonusChips[awardIndex(outcome.bonusSymbols)];
    // With no lines the threshold is 0 and a pay of 0 would reach it, hence the first test.
    outcome.bigWin = lines > 0 && outcome.linePay >= bigWinThreshold(lines);
    return outcome;
}

// Reels draw in order from 0, so another order would change what a seeded run gives. Strips must
// not be empty.
SlotMachine::Stops SlotMachine::drawStops(Random& random) const {
    Stops stops{};
    for (int reel = 0; reel < ThemeInfo::kReels; ++reel) {
        const ThemeInfo::Strip& strip = theme_.reels[static_cast<std::size_t>(reel)];
        stops[static_cast<std::size_t>(reel)] = static_cast<int>(random.below(strip.size()));
    }
    return stops;
}

Window SlotMachine::windowAt(const Stops& stops) const {
    Window window;
    for (int reel = 0; reel < ThemeInfo::kReels; ++reel) {
        const ThemeInfo::Strip& strip = theme_.reels[static_cast<std::size_t>(reel)];
        for (int row = 0; row < Window::kRows; ++row) {
            // The strip is a ring: stop 29 on a strip of 30 shows cell 29 on top and cell 0 below
            // it.
            const std::size_t position =
                (static_cast<std::size_t>(stops[static_cast<std::size_t>(reel)]) +
                 static_cast<std::size_t>(row)) %
                strip.size();
            window.set(row, reel, strip[position]);
        }
    }
    return window;
}

}  // namespace server
