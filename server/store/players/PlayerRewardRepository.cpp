/*
 * Overwrites single reward columns of an existing player row. Each method is a plain update by id
 * that checks no rule and adds nothing up, so the caller decides whether a reward is due and
 * passes the final value. An id without a row changes nothing and is not reported.
 * PlayerRepository::load reads the same columns back.
 */
#include "server/store/players/PlayerRewardRepository.h"

namespace server {

void PlayerRewardRepository::setDailyRewardTime(Transaction& transaction, std::int64_t playerId,
                                                std::int64_t time) {
    transaction.execute("UPDATE players SET daily_reward_time = ? WHERE id = ?", {time, playerId});
}

void PlayerRewardRepository::setVideoRewardTime(Transaction& transaction, std::int64_t playerId,
                                                std::int64_t time) {
    transaction.execute("UPDATE players SET video_reward_time = ? WHERE id = ?", {time, playerId});
}

void PlayerRewardRepository::setRateVersion(Transaction& transaction, std::int64_t playerId,
                                            std::string_view version) {
    transaction.execute("UPDATE players SET rate_version = ? WHERE id = ?", {version, playerId});
}

void PlayerRewardRepository::setShare(Transaction& transaction, std::int64_t playerId,
                                      std::int64_t time, std::string_view version) {
    // Time and version change in one statement, so the row never holds a new share time beside the
    // old version.
    transaction.execute("UPDATE players SET share_time = ?, share_version = ? WHERE id = ?",
                        {time, version, playerId});
}

void PlayerRewardRepository::setFreeCoins(Transaction& transaction, std::int64_t playerId,
                                          std::int64_t date, int count) {
    // The count belongs to the date, so both are written together; a caller starting a new date
    // passes the count for that date.
    transaction.execute("UPDATE players SET free_coin_date = ?, free_coin_count = ? WHERE id = ?",
                        {date, count, playerId});
}

void PlayerRewardRepository::setLotteryEntitled(Transaction& transaction, std::int64_t playerId,
                                                bool entitled) {
    // Written as 1 or 0 because load treats only 1 as entitled.
    transaction.execute("UPDATE players SET lottery_entitled = ? WHERE id = ?",
                        {entitled ? 1 : 0, playerId});
}

}  // namespace server
