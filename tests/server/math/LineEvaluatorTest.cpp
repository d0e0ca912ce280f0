/*
 * Checks the line rule in two forms: winners, which lists each winning symbol with its count, and
 * pay, which gives the line's total. Hand-worked lines pin both down, then random lines check that
 * pay equals the sum of the paytable entries for the listed winners. Wilds count towards the most
 * frequent ordinary symbol, and the higher symbol takes them on a tie.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "server/math/LineEvaluator.h"
#include "server/math/Random.h"
#include "server/math/ThemeCatalog.h"

namespace server {
namespace {

// With 12 elements the wild is 9, the scatter 10 and the bonus symbol 11.
constexpr int kElements = 12;
constexpr int W = 9;
constexpr int S = 10;
constexpr int B = 11;

// One line with its expected result. The winners are listed from the lowest symbol up, and pay is
// the sum over all of them.
struct LineCase {
    const char* name;
    LineEvaluator::Symbols symbols;
    LineEvaluator::Winners winners;
    int pay;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& line, std::ostream* out) {
    *out << line.name;
}

class LineEvaluatorTest : public ::testing::TestWithParam<LineCase> {
protected:
    static const LineEvaluator& evaluator() {
        // Built on first use and then shared by all the cases, which is possible because they only
        // read it.
        static const LineEvaluator instance(kElements, ThemeCatalog::builtIn().paytable());
        return instance;
    }
};

// Compares position by position, so the same winners in another order count as different.
bool sameWinners(const LineEvaluator::Winners& actual, const LineEvaluator::Winners& expected) {
    if (actual.size() != expected.size()) {
        return false;
    }
    for (std::size_t index = 0; index < actual.size(); ++index) {
        if (actual[index].symbol != expected[index].symbol ||
            actual[index].count != expected[index].count) {
            return false;
        }
    }
    return true;
}

TEST_P(LineEvaluatorTest, WinnersAndPayFollowTheAnimatedRule) {
    const LineCase& line = GetParam();
    EXPECT_TRUE(sameWinners(evaluator().winners(line.symbols), line.winners));
    EXPECT_EQ(evaluator().pay(line.symbols), line.pay);
}

// In the last case the pairs of 6 and 7 tie, so the wild makes three 7s for 24 while the pair of
// 6s still pays 1, giving 25. Two of a kind pays from symbol 6 up, which is why a wild joining a
// single 3 wins nothing. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEvaluatorTest,
    ::testing::Values(
        // The two worked examples the client's rule is written with.
        LineCase{"WildJoinsThePairOfSevens", {7, 7, W, 2, S}, {{7, 3}}, 24},
        LineCase{"LowPairWithoutWildWinsNothing", {4, 4, 1, 3, 2}, {}, 0},
        LineCase{"ThreeOfAKindAnywhereOnTheLine", {0, 3, 0, 5, 0}, {{0, 3}}, 3},
        LineCase{"FiveOfAKindOfTheTopSymbol", {8, 8, 8, 8, 8}, {{8, 5}}, 500},
        LineCase{"HighPairWinsTwoOfAKind", {6, 1, 2, 6, 3}, {{6, 2}}, 1},
        LineCase{"ElementSixPairIsNotHigh", {5, 1, 2, 5, 3}, {}, 0},
        LineCase{"TwoHighPairsBothWin", {6, 7, 6, 7, 0}, {{6, 2}, {7, 2}}, 3},
        LineCase{"TripleAndHighPairBothWin", {1, 8, 1, 8, 1}, {{1, 3}, {8, 2}}, 7},
        LineCase{"WildsJoinTheMostFrequentSymbol", {2, 2, 8, W, W}, {{2, 4}}, 20},
        LineCase{"TiedWildGoesToTheHighestSymbol", {1, 4, 7, W, 0}, {{7, 2}}, 2},
        LineCase{"OneSymbolAndFourWildsIsFiveOfAKind", {W, W, 0, W, W}, {{0, 5}}, 50},
        LineCase{"WildOnLowSingleWinsNothing", {0, 1, 2, 3, W}, {}, 0},
        LineCase{"OnlyWildsPayNothing", {W, W, W, W, W}, {}, 0},
        LineCase{"ScattersAndBonusSymbolsAreIgnored", {S, S, S, B, B}, {}, 0},
        LineCase{"TiedPairsGiveTheWildToTheHigher", {3, 3, 6, 6, W}, {{6, 3}}, 16},
        LineCase{"WildJoinsOnlyTheTopSymbol", {6, 6, 7, 7, W}, {{6, 2}, {7, 3}}, 25}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(LineEvaluatorTableTest, TableAgreesWithTheRuleOnRandomLines) {
    const Paytable& paytable = ThemeCatalog::builtIn().paytable();
    // The thirteenth element adds an ordinary symbol, 9, and moves the wild, scatter and bonus
    // symbol up by one, so both layouts are tried.
    for (const int elements : {12, 13}) {
        const LineEvaluator evaluator(elements, paytable);
        Random random(7);
        for (int sample = 0; sample < 20000; ++sample) {
            LineEvaluator::Symbols symbols{};
            for (int& symbol : symbols) {
                // Drawing from the full element range also puts wilds, scatters and bonus symbols
                // on the lines.
                symbol = static_cast<int>(random.below(static_cast<std::uint64_t>(elements)));
            }
            int expected = 0;
            for (const LineWinner& winner : evaluator.winners(symbols)) {
                expected += paytable.pay(winner.symbol, winner.count);
            }
            // Stops at the first mismatch instead of reporting up to 20000 of them.
            ASSERT_EQ(evaluator.pay(symbols), expected);
        }
    }
}

// With 13 elements, 9 is an ordinary symbol rather than the wild. Its pair pays 4, the same as a
// pair of 8s in the cases above.
TEST(LineEvaluatorTableTest, SymbolsAboveTheLastPaytableRowPayLikeIt) {
    const LineEvaluator evaluator(13, ThemeCatalog::builtIn().paytable());
    EXPECT_EQ(evaluator.pay({9, 9, 9, 0, 1}), 40);
    EXPECT_EQ(evaluator.pay({9, 9, 2, 0, 1}), 4);
}

}  // namespace
}  // namespace server
