/*
 * Finds, creates and loads rows of the players table. The two find methods turn an id code or a
 * passport into the numeric player id that load and updateProfile work with, and create returns
 * the same kind of id for a new row. Values that create does not set come from the table's own
 * defaults.
 */
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

// Takes the first column of a row as an id and passes a missing row on as nothing, so the lookups
// and create report absence alike.
std::optional<std::int64_t> firstInteger(std::optional<SqlRow> row) {
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

}  // namespace

std::optional<std::int64_t> PlayerRepository::findByIdCode(Transaction& transaction,
                                                           std::string_view idCode) {
    return firstInteger(transaction.queryOne("SELECT id FROM players WHERE id_code = ?", {idCode}));
}

std::optional<std::int64_t> PlayerRepository::findByPassport(Transaction& transaction,
                                                             int passportType,
                                                             std::string_view account) {
    // Type and account are matched together, so the same account text under two passport types can
    // belong to two different players.
    return firstInteger(transaction.queryOne(
        "SELECT id FROM players WHERE passport_type = ? AND passport_account = ?",
        {passportType, account}));
}

bool PlayerRepository::idCodeTaken(Transaction& transaction, std::string_view idCode) {
    // Only looks; it does not reserve the code for a later create.
    return findByIdCode(transaction, idCode).has_value();
}

std::optional<std::int64_t> PlayerRepository::create(Transaction& transaction,
                                                     std::string_view idCode,
                                                     const Passport& passport, std::int64_t now) {
    // RETURNING makes the insert yield a row, so the new id arrives through queryOne like a lookup
    // result. Join time and last login both start at now.
    return firstInteger(transaction.queryOne(
        "INSERT INTO players (id_code, passport_type, passport_account, nickname, picture_url, "
        "platform, join_time, last_login_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {idCode, passport.type, passport.account, passport.nickname, passport.pictureUrl,
         passport.platform, now, now}));
}

void PlayerRepository::updateProfile(Transaction& transaction, std::int64_t playerId,
                                     const Passport& passport, std::int64_t now) {
    // Refreshes only what a login brings along. The passport type and account, the id code and the
    // join time stay as they were created.
    transaction.execute(
        "UPDATE players SET nickname = ?, picture_url = ?, platform = ?, last_login_time = ? "
        "WHERE id = ?",
        {passport.nickname, passport.pictureUrl, passport.platform, now, playerId});
}

std::optional<PlayerRecord> PlayerRepository::load(Transaction& transaction,
                                                   std::int64_t playerId) {
    // The members below are read by position, so a column added or moved here shifts the indexes
    // after it.
    auto row = transaction.queryOne(
        "SELECT id, id_code, join_time, level, exp, coins, status_level, status_points, "
        "daily_reward_time, video_reward_time, free_coin_date, free_coin_count, "
        "lottery_entitled, share_time, rate_version, share_version FROM players WHERE id = ?",
        {playerId});
    if (!row) {
        return std::nullopt;
    }
    PlayerRecord record;
    record.id = row->integer(0);
    record.idCode = row->text(1);
    record.joinTime = row->integer(2);
    record.level = static_cast<int>(row->integer(3));
    record.exp = row->integer(4);
    record.coins = row->integer(5);
    record.statusLevel = static_cast<int>(row->integer(6));
    record.statusPoints = row->integer(7);
    record.dailyRewardTime = row->integer(8);
    record.videoRewardTime = row->integer(9);
    record.freeCoinDate = row->integer(10);
    record.freeCoinCount = static_cast<int>(row->integer(11));
    // Stored as an integer; only exactly 1 counts as entitled.
    record.lotteryEntitled = row->integer(12) == 1;
    record.shareTime = row->integer(13);
    record.rateVersion = row->text(14);
    record.shareVersion = row->text(15);
    return record;
}

}  // namespace server
