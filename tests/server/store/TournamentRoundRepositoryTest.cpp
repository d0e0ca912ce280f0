#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "server/store/social/TournamentRoundRepository.h"

namespace server::testing {
namespace {

class TournamentRoundRepositoryTest : public StoreFixture {
protected:
    void addRound(int gid, std::int64_t startsAt, std::int64_t endsAt) {
        store().write([&](Transaction& transaction) {
            transaction.execute(
                "INSERT INTO tournament_rounds (gid, starts_at, ends_at, seed_pool) "
                "VALUES (?, ?, ?, 0)",
                {gid, startsAt, endsAt});
            return true;
        });
    }
    std::optional<TournamentRound> runningAt(int gid, std::int64_t now) {
        std::optional<TournamentRound> round;
        store().read([&](Transaction& transaction) {
            round = TournamentRoundRepository::running(transaction, gid, now);
            return true;
        });
        return round;
    }
};

// Of the rounds of a theme that have started and not ended, the one started last runs; rounds
// of other themes, ended ones and ones still to come do not.
TEST_F(TournamentRoundRepositoryTest, TheRoundStartedLastAmongThoseNotEndedRuns) {
    addRound(1, 100, 5000);   // started first, still running
    addRound(1, 900, 1000);   // started later, running until 1000
    addRound(1, 50, 200);     // ended
    addRound(1, 3000, 4000);  // to come
    addRound(2, 950, 6000);   // another theme
    struct Case {
        std::int64_t now;
        std::int64_t startsAt;  // 0: none
    };
    const Case cases[] = {{40, 0}, {150, 100}, {950, 900}, {1000, 100}, {3500, 3000}, {5000, 0}};
    for (const Case& entry : cases) {
        const auto round = runningAt(1, entry.now);
        EXPECT_EQ(round ? round->startsAt : 0, entry.startsAt) << "at " << entry.now;
        EXPECT_TRUE(!round || round->gid == 1);
    }
}

}  // namespace
}  // namespace server::testing
