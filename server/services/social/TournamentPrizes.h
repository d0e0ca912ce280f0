#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace server {

// How a round's pool is shared out by place (docs/game-rules.md "Tournaments").
class TournamentPrizes {
public:
    // Places firstPlace to lastPlace each win perMille thousandths of the pool.
    struct Band {
        int firstPlace = 0;
        int lastPlace = 0;
        int perMille = 0;
    };

    // The bands from the first place down; together they share out the whole pool.
    static std::span<const Band> bands();
    // The last place that wins a prize.
    static int lastPaidPlace();
    // The prize of one place, in millionths of a coin; 0 past the last paid place.
    static std::int64_t prizeOf(int place, std::int64_t poolMicros);
    static std::int64_t prizeOf(const Band& band, std::int64_t poolMicros);
    // The band's places as the client lists them: "3" or "4-5".
    static std::string rankingText(const Band& band);
};

}  // namespace server
