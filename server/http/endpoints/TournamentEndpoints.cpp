/*
 * Gives three views of the tournaments: the rounds running now, one player's past results, and the
 * board of a single theme. Each handler reads its parameters, looks the player up by ID code and
 * refuses an unknown one before it builds an answer. The running rounds and the board are read in
 * the transaction the dispatcher passes in, while the history takes the whole store, because it
 * must settle ended rounds first and read in a transaction of its own afterwards. Rows of the
 * board are built by the helpers, and numbers travel as text.
 */
#include "server/http/endpoints/TournamentEndpoints.h"

#include <string>

#include "protocol/Base64.h"
#include "server/base/Coins.h"
#include "server/http/Answer.h"
#include "server/http/Dispatcher.h"
#include "server/http/ParameterReader.h"
#include "server/services/social/TournamentPrizes.h"
#include "server/services/social/TournamentService.h"
#include "server/services/social/TournamentSettlement.h"
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

// Builds one row for leaders and for the player's own entry alike, so both have the same fields.
// Names and picture links are Base64 text.
rapidjson::Value rankOf(Answer& answer, const TournamentStanding& standing, std::int64_t playerId,
                        const AvatarLinks& links) {
    // "ucode" is the public number: ID codes are never shown to other players.
    rapidjson::Value rank = answer.makeObject();
    answer.addString(rank, "ranking", decimal(standing.place));
    answer.addString(rank, "score", Coins::format(standing.score));
    answer.addString(rank, "name", protocol::Base64::encode(standing.nickname));
    answer.addString(rank, "ucode", decimal(standing.playerId));
    answer.addString(rank, "self", standing.playerId == playerId ? "1" : "0");
    answer.addString(rank, "image",
                     protocol::Base64::encode(links.forPlayer(standing.playerId, standing.nickname,
                                                              standing.pictureUrl)));
    return rank;
}

void setRanks(Answer& answer, const TournamentBoard& board, std::int64_t playerId,
              const AvatarLinks& links) {
    rapidjson::Value ranks = answer.makeArray();
    for (const TournamentStanding& standing : board.leaders) {
        answer.append(ranks, rankOf(answer, standing, playerId, links));
    }
    // The player's own place follows the leaders when it is not among them.
    if (board.own && board.own->place > static_cast<int>(board.leaders.size())) {
        // With ten leaders, an own place of 11 is appended, while a place of 10 is taken to be in
        // the list already.
        answer.append(ranks, rankOf(answer, *board.own, playerId, links));
    }
    answer.setValue("ranks", std::move(ranks));
}

// Without a running round the list is sent empty rather than left out, because the prizes depend
// on the round's pool.
void setPrizes(Answer& answer, const TournamentBoard& board) {
    rapidjson::Value prizes = answer.makeArray();
    if (board.tournament) {
        for (const TournamentPrizes::Band& band : TournamentPrizes::bands()) {
            rapidjson::Value prize = answer.makeObject();
            answer.addString(prize, "ranking", TournamentPrizes::rankingText(band));
            answer.addString(
                prize, "prize",
                Coins::format(TournamentPrizes::prizeOf(band, board.tournament->pool)));
            answer.append(prizes, std::move(prize));
        }
    }
    answer.setValue("prizes", std::move(prizes));
}

}  // namespace

// Only the rank panel shows pictures, so its handler alone keeps a copy of the links.
void TournamentEndpoints::addTo(Dispatcher& dispatcher, const AvatarLinks& links) {
    dispatcher.addQuery("loadTournament", &TournamentEndpoints::loadTournament);
    // A custom handler: the history settles the rounds that have ended before it reads.
    dispatcher.addCustom("loadTHistory", &TournamentEndpoints::loadHistory);
    dispatcher.addQuery("loadTournamentRank",
                        [links](const Request& request, Transaction& transaction) {
                            return loadTournamentRank(request, transaction, links);
                        });
}

Answer TournamentEndpoints::loadTournament(const Request& request, Transaction& transaction) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    // The lookup serves as a check that the player exists; the running rounds do not depend on who
    // asks.
    if (!PlayerRepository::findByIdCode(transaction, *idCode)) {
        return Answer::fail("unknown_player");
    }
    Answer answer = Answer::ok();
    rapidjson::Value list = answer.makeArray();
    for (const TournamentView& view : TournamentService::runningRounds(transaction, request.now)) {
        rapidjson::Value item = answer.makeObject();
        answer.addString(item, "gid", decimal(view.round.gid));
        answer.addString(item, "prize", Coins::format(view.pool));
        // For a round from 1000 to 4600 seen at 4000, "count" is 600, the time left, and "total"
        // is 3600, the full length.
        answer.addString(item, "count", decimal(view.round.endsAt - request.now));
        answer.addString(item, "total", decimal(view.round.endsAt - view.round.startsAt));
        answer.addString(item, "players", decimal(view.players));
        answer.append(list, std::move(item));
    }
    answer.setValue("list", std::move(list));
    return answer;
}

Answer TournamentEndpoints::loadHistory(const Request& request, Store& store) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    if (!idCode) {
        return Answer::fail(reader.reason());
    }
    // Settling comes first so that a round that has just ended can be in the history read below;
    // if it fails, no history is sent rather than an incomplete one.
    if (!TournamentSettlement::settleDue(store, request.now)) {
        return Answer::fail("store_failed");
    }
    // Declared outside the callback so that the results outlive the read transaction; the answer
    // is built after it has ended.
    std::optional<std::int64_t> playerId;
    std::vector<TournamentHistoryEntry> history;
    const bool read = store.read([&](Transaction& transaction) {
        playerId = PlayerRepository::findByIdCode(transaction, *idCode);
        // An unknown player gets an empty history and the callback still returns true, so this
        // case is not mistaken for a store failure.
        history = playerId ? TournamentService::history(transaction, *playerId)
                           : std::vector<TournamentHistoryEntry>{};
        return true;
    });
    if (!read) {
        return Answer::fail("store_failed");
    }
    if (!playerId) {
        return Answer::fail("unknown_player");
    }
    Answer answer = Answer::ok();
    rapidjson::Value list = answer.makeArray();
    for (const TournamentHistoryEntry& entry : history) {
        rapidjson::Value item = answer.makeObject();
        answer.addString(item, "gid", decimal(entry.gid));
        answer.addString(item, "prize", Coins::format(entry.prize));
        answer.addString(item, "place", decimal(entry.place));
        answer.addString(item, "date", decimal(entry.date));
        answer.append(list, std::move(item));
    }
    answer.setValue("list", std::move(list));
    return answer;
}

Answer TournamentEndpoints::loadTournamentRank(const Request& request, Transaction& transaction,
                                               const AvatarLinks& links) {
    ParameterReader reader(request.parameters);
    const auto idCode = reader.idCode("me");
    const auto gid = reader.theme("game");
    if (reader.failed()) {
        return Answer::fail(reader.reason());
    }
    const auto playerId = PlayerRepository::findByIdCode(transaction, *idCode);
    if (!playerId) {
        return Answer::fail("unknown_player");
    }
    // A board can come back without a running round; a refusal is a different case and ends the
    // request here.
    const auto board = TournamentService::board(transaction, *gid, *playerId, request.now);
    if (!board) {
        return Answer::fail(board.reason());
    }
    Answer answer = Answer::ok();
    // Without a running round the panel announces the next one ("count" 0).
    const auto& tournament = board->tournament;
    // All four values fall back to 0 together when no round is running, so the client still finds
    // the keys there.
    answer.setString("prize", Coins::format(tournament ? tournament->pool : 0))
        .setString("count", decimal(tournament ? tournament->round.endsAt - request.now : 0))
        .setString("total",
                   decimal(tournament ? tournament->round.endsAt - tournament->round.startsAt : 0))
        .setString("players", decimal(tournament ? tournament->players : 0));
    setRanks(answer, *board, *playerId, links);
    setPrizes(answer, *board);
    return answer;
}

}  // namespace server
