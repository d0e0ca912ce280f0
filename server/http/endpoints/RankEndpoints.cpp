/*
 * Serves one leaderboard category to a known player. The request is checked first, then the ID
 * code is resolved to a player number in a read of its own, and LeaderboardService supplies the
 * entries through the store. That number serves to mark the caller's own row, while each entry
 * becomes an object of strings, with name and picture link in Base64.
 */
#include "server/http/endpoints/RankEndpoints.h"

#include <string>

#include "protocol/Base64.h"
#include "server/base/Coins.h"
#include "server/http/Answer.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/services/social/LeaderboardService.h"
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

constexpr int kRichesCategory = 1;
constexpr int kTopWinCategory = 3;

// Coin categories are sent as coin amounts, the level and status points as whole numbers.
std::string valueText(int category, std::int64_t value) {
    // Categories 1 and 3 go through Coins::format; 0 and 2 fall through to plain digits, so a new
    // coin category has to be added here.
    const bool coins = category == kRichesCategory || category == kTopWinCategory;
    return coins ? Coins::format(value) : std::to_string(value);
}

}  // namespace

void RankEndpoints::addTo(Dispatcher& dispatcher, const AvatarLinks& links) {
    // A custom handler: a stale board is recomputed before it is read.
    dispatcher.addCustom("loadRank", [links](const Request& request, Store& store) {
        return loadRank(request, store, links);
    });
}

Answer RankEndpoints::loadRank(const Request& request, Store& store, const AvatarLinks& links) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    // Bounding the category here lets it be cast to int and used below without another check.
    const auto category = reader.integer("what", 0, LeaderboardRepository::kCategories - 1);
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    // The callback returns true even for an unknown player, so a false result from the read means
    // the store failed, and an empty playerId after it means no such player.
    std::optional<std::int64_t> playerId;
    if (!store.read([&](Transaction& transaction) {
            playerId = PlayerRepository::findByIdCode(transaction, *idCode);
            return true;
        })) {
        return Answer::fail("store_failed");
    }
    if (!playerId) {
        return Answer::fail("unknown_player");
    }
    const int what = static_cast<int>(*category);
    const auto board = LeaderboardService::board(store, what, request.now);
    if (!board) {
        return Answer::fail(board.reason());
    }
    Answer answer = Answer::ok();
    answer.setString("what", std::to_string(what));
    rapidjson::Value list = answer.makeArray();
    for (const LeaderboardEntry& entry : *board) {
        // "ucode" is the public number: ID codes are never shown to other players.
        rapidjson::Value item = answer.makeObject();
        answer.addString(item, "name", protocol::Base64::encode(entry.nickname));
        answer.addString(item, "ucode", std::to_string(entry.playerId));
        answer.addString(item, "self", entry.playerId == *playerId ? "1" : "0");
        answer.addString(item, "image",
                         protocol::Base64::encode(
                             links.forPlayer(entry.playerId, entry.nickname, entry.pictureUrl)));
        answer.addString(item, "val", valueText(what, entry.value));
        answer.append(list, std::move(item));
    }
    answer.setValue("list", std::move(list));
    return answer;
}

}  // namespace server
