#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/services/Outcome.h"
#include "server/store/Store.h"
#include "server/store/social/NoticeRepository.h"
#include "server/store/social/TournamentResultRepository.h"

namespace server {

// The news the background poll asks for: the player's own tournament result first, otherwise
// the newest notice about someone else.
struct OtherInfo {
    std::optional<TournamentAward> award;
    std::optional<PlayerNotice> notice;
};

class OtherInfoService {
public:
    // A result keeps being handed over for this long after its first hand-over, so that an
    // answer lost on the way is made good by the next poll (the client shows each "rid" once).
    static constexpr std::int64_t kAwardRepeatSeconds = 60;
    // Notices older than this are no longer news.
    static constexpr std::int64_t kNoticeSeconds = 300;

    // An empty ID code (a client before its login) gets notices only; an ID code that names no
    // player is refused. Settles the tournament rounds that have ended first, and marks a
    // result's first hand-over.
    static Outcome<OtherInfo> load(Store& store, std::string_view idCode, std::int64_t now);
};

}  // namespace server
