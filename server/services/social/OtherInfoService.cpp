#include "server/services/social/OtherInfoService.h"

#include "server/services/social/TournamentSettlement.h"
#include "server/store/players/PlayerRepository.h"

namespace server {

Outcome<OtherInfo> OtherInfoService::load(Store& store, std::string_view idCode, std::int64_t now) {
    // Every client asks every 10 seconds, so a round's results are out soon after its end; a
    // round that cannot be settled now is settled by a later poll or the maintenance thread.
    TournamentSettlement::settleDue(store, now);
    OtherInfo info;
    bool knownPlayer = true;
    const bool read = store.read([&](Transaction& transaction) {
        info = OtherInfo{};
        std::int64_t playerId = 0;
        if (!idCode.empty()) {
            const auto found = PlayerRepository::findByIdCode(transaction, idCode);
            knownPlayer = found.has_value();
            if (!knownPlayer) {
                return true;
            }
            playerId = *found;
            info.award = TournamentResultRepository::nextAward(transaction, playerId,
                                                               now - kAwardRepeatSeconds);
        }
        if (!info.award) {
            info.notice = NoticeRepository::newest(transaction, now - kNoticeSeconds, playerId);
        }
        return true;
    });
    if (!read) {
        return Outcome<OtherInfo>::failure("store_failed");
    }
    if (!knownPlayer) {
        return Outcome<OtherInfo>::failure("unknown_player");
    }
    if (info.award && info.award->announcedAt == 0) {
        const bool marked = store.write([&](Transaction& transaction) {
            TournamentResultRepository::markAnnounced(transaction, info.award->resultId, now);
            return true;
        });
        if (!marked) {
            return Outcome<OtherInfo>::failure("store_failed");
        }
    }
    return Outcome<OtherInfo>::success(std::move(info));
}

}  // namespace server
