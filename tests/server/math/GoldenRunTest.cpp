#include <gtest/gtest.h>

#include "server/math/BonusGame.h"
#include "server/math/GameMath.h"

namespace server {
namespace {

// FNV-1a over the integers a run decides.
class RunHash {
public:
    void add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ = (hash_ ^ ((value >> (8 * byte)) & 0xFF)) * 0x100000001B3ULL;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

void addSpin(const SpinOutcome& outcome, RunHash& hash) {
    for (const int cell : outcome.window.cells) {
        hash.add(static_cast<std::uint64_t>(cell));
    }
    for (const LineWin& win : outcome.wins) {
        hash.add(static_cast<std::uint64_t>(win.line));
        hash.add(static_cast<std::uint64_t>(win.pay));
    }
    hash.add(static_cast<std::uint64_t>(outcome.freeSpins));
    hash.add(static_cast<std::uint64_t>(outcome.bonusChips));
    hash.add(outcome.bigWin ? 1 : 0);
}

// Plays a bonus game one chip per item at a time, as the client's all-plus button places them.
void addBonusGame(int chips, const BonusRing& ring, Random& random, RunHash& hash) {
    BonusGame game = BonusGame::start(chips, 1);
    while (!game.isOver()) {
        const bool free = game.state().freePlays > 0;
        const BonusStake stake =
            free ? game.state().stake : BonusStake::onePerItem(game.state().chips);
        const BonusPlay play = game.play(stake, free, ring, random);
        hash.add(static_cast<std::uint64_t>(play.box));
        hash.add(static_cast<std::uint64_t>(play.prize));
        hash.add(static_cast<std::uint64_t>(play.freePlays));
    }
}

// A seeded run of spins on every theme, with the bonus games they win, must decide exactly
// what it decided when the constant was recorded: any change to the strips, the pay rule, the
// awards or the random draws shows here. Update the constant only for an intended change.
TEST(GoldenRunTest, SeededSpinsDecideTheRecordedOutcomes) {
    constexpr std::uint64_t kRecorded = 0x97431D0847154F95ULL;
    constexpr int kSpinsPerTheme = 2000;
    const GameMath& math = GameMath::builtIn();
    RunHash hash;
    for (const ThemeInfo& theme : math.catalog().themes()) {
        Random random(20240601 + static_cast<std::uint64_t>(theme.number));
        const SlotMachine& machine = *math.machine(theme.number);
        for (int spin = 0; spin < kSpinsPerTheme; ++spin) {
            const SpinOutcome outcome = machine.spin(theme.maxLines, random);
            addSpin(outcome, hash);
            if (outcome.bonusChips > 0) {
                addBonusGame(outcome.bonusChips, math.catalog().bonusRing(), random, hash);
            }
        }
    }
    EXPECT_EQ(hash.value(), kRecorded) << "run hash 0x" << std::hex << hash.value();
}

}  // namespace
}  // namespace server
