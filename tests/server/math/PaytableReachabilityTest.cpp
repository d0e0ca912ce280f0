/*
 * Proves that the awards a theme offers can be won on its actual strips. For line awards, it
 * searches the symbol choices for a winning line, turns that line into reel stops and evaluates
 * the resulting window. For scatters and bonus symbols, it picks stops that show the symbol on
 * exactly as many reels as needed. Both tests go through the machine's own evaluation, so strips,
 * window layout and award tables are checked together.
 */
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "server/math/GameMath.h"

namespace server {
namespace {

using Award = std::pair<int, int>;

// The awards the paytable page advertises for a theme: 3 to 5 of a kind of every ordinary
// symbol, and 2 of a kind of the high ones.
std::set<Award> advertisedAwards(const ThemeInfo& theme) {
    std::set<Award> awards;
    // Ordinary symbols are those numbered below the wild. With 12 elements that is 0 to 8, giving
    // 9 x 3 awards plus 3 high pairs, 30 in all.
    for (int symbol = 0; symbol < theme.wild(); ++symbol) {
        const int lowest = symbol >= LineEvaluator::kFirstTwoOfAKindSymbol ? 2 : 3;
        for (int count = lowest; count <= 5; ++count) {
            awards.insert({symbol, count});
        }
    }
    return awards;
}

// For each award, a line of symbols that the strips can show and that wins it: every choice of
// one symbol per strip is searched.
std::map<Award, LineEvaluator::Symbols> witnesses(const SlotMachine& machine) {
    std::array<std::vector<int>, ThemeInfo::kReels> symbols;
    for (std::size_t reel = 0; reel < ThemeInfo::kReels; ++reel) {
        // Repeated symbols on a strip add no new lines, so removing them shrinks the five-way
        // search without losing an award.
        const std::set<int> distinct(machine.theme().reels[reel].begin(),
                                     machine.theme().reels[reel].end());
        symbols[reel].assign(distinct.begin(), distinct.end());
    }
    std::map<Award, LineEvaluator::Symbols> found;
    LineEvaluator::Symbols line{};
    for (const int a : symbols[0])
        for (const int b : symbols[1])
            for (const int c : symbols[2])
                for (const int d : symbols[3])
                    for (const int e : symbols[4]) {
                        line = {a, b, c, d, e};
                        for (const LineWinner& winner : machine.evaluator().winners(line)) {
                            // emplace keeps the first line found for an award and ignores later
                            // ones. A line with two winners is recorded under both awards.
                            found.emplace(Award{winner.symbol, winner.count}, line);
                        }
                    }
    return found;
}

// Stops that put `line` on the middle row, which is line 0.
SlotMachine::Stops stopsShowing(const ThemeInfo& theme, const LineEvaluator::Symbols& line) {
    SlotMachine::Stops stops{};
    for (std::size_t reel = 0; reel < ThemeInfo::kReels; ++reel) {
        const ThemeInfo::Strip& strip = theme.reels[reel];
        // The search relies on each symbol of the line being on its strip, which holds for lines
        // built by witnesses.
        const auto position =
            static_cast<int>(std::find(strip.begin(), strip.end(), line[reel]) - strip.begin());
        const int length = static_cast<int>(strip.size());
        // A stop names the strip position on the top row, so the middle row needs the stop one
        // before the symbol. Adding length keeps the value from going negative: on a strip of 20,
        // position 0 gives stop 19.
        stops[reel] = (position + length - 1) % length;
    }
    return stops;
}

// A stop of `strip` whose window holds `symbol` (at the top), or none.
int stopWith(const ThemeInfo::Strip& strip, int symbol, bool holding) {
    // With holding true, this finds a stop with the symbol on the top row; with holding false, one
    // where none of the three rows shows it. The result is -1 if there is no such stop.
    const int length = static_cast<int>(strip.size());
    for (int stop = 0; stop < length; ++stop) {
        bool holds = false;
        for (int row = 0; row < 3; ++row) {
            // The window wraps from the end of the strip to its start, so the last two stops also
            // show the first symbols.
            holds = holds || strip[static_cast<std::size_t>((stop + row) % length)] == symbol;
        }
        if (holds == holding && (!holding || strip[static_cast<std::size_t>(stop)] == symbol)) {
            return stop;
        }
    }
    return -1;
}

TEST(PaytableReachabilityTest, EveryLineAwardCanBeWonOnLineZero) {
    const GameMath& math = GameMath::builtIn();
    for (const ThemeInfo& theme : math.catalog().themes()) {
        const SlotMachine& machine = *math.machine(theme.number);
        const std::map<Award, LineEvaluator::Symbols> found = witnesses(machine);
        for (const Award& award : advertisedAwards(theme)) {
            const auto witness = found.find(award);
            // Must end the test on failure, since the witness is dereferenced next. The message
            // adds 1 because elements are numbered from 1 there and from 0 in the code.
            ASSERT_NE(witness, found.end()) << theme.name << ": element " << award.first + 1 << ", "
                                            << award.second << " of a kind";
            const SpinOutcome outcome =
                machine.evaluate(machine.windowAt(stopsShowing(theme, witness->second)), 1);
            ASSERT_EQ(outcome.wins.size(), 1u) << theme.name;
            // The line may win a second award too, so its pay can exceed the one sought: 1, 8, 1,
            // 8, 1 is a witness for a pair of 8s worth 4 but pays 7.
            EXPECT_GE(outcome.wins[0].pay,
                      math.catalog().paytable().pay(award.first, award.second));
        }
    }
}

TEST(PaytableReachabilityTest, ThreeToFiveScattersAndBonusSymbolsCanLand) {
    const GameMath& math = GameMath::builtIn();
    for (const ThemeInfo& theme : math.catalog().themes()) {
        const SlotMachine& machine = *math.machine(theme.number);
        for (const int symbol : {theme.scatter(), theme.bonus()}) {
            for (int count = ThemeInfo::kFeatureMinimum; count <= ThemeInfo::kMaxFeatureSymbols;
                 ++count) {
                SlotMachine::Stops stops{};
                for (std::size_t reel = 0; reel < ThemeInfo::kReels; ++reel) {
                    // For a count of 3, reels 0 to 2 show the symbol and reels 3 and 4 must not,
                    // or the total would be too high.
                    stops[reel] =
                        stopWith(theme.reels[reel], symbol, reel < static_cast<std::size_t>(count));
                    // Catches the -1 of a failed search before it is used as a stop.
                    ASSERT_GE(stops[reel], 0) << theme.name << " reel " << reel;
                }
                const SpinOutcome outcome = machine.evaluate(machine.windowAt(stops), 1);
                const auto index = static_cast<std::size_t>(count);
                if (symbol == theme.scatter()) {
                    EXPECT_EQ(outcome.scatters, count);
                    EXPECT_EQ(outcome.freeSpins, theme.freeSpins[index]);
                } else {
                    EXPECT_EQ(outcome.bonusSymbols, count);
                    EXPECT_EQ(outcome.bonusChips, theme.bonusChips[index]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace server
