/*
 * Copies a poll answer into the panel's data in three independent groups: the four tournament
 * numbers, the ranks and the prizes. A list that arrives as an array replaces the old one whole
 * and keeps the answer's order, with readRank turning each rank element into a record. The result
 * tells only whether there was an answer, not which groups changed.
 */
#include "game/TournamentPanelReader.h"

#include "net/CipherUtils.h"
#include "net/Server.h"

bool TournamentPanelReader::apply(const std::optional<AnswerObject>& answer,
                                  TournamentPanelInfo& info) {
    if (!answer) {
        return false;
    }
    const std::optional<long double> prize = answer->number<long double>("prize");
    const std::optional<int> count = answer->number<int>("count");
    const std::optional<int> total = answer->number<int>("total");
    const std::optional<int> players = answer->number<int>("players");
    // The four numbers change together or not at all, so a new count is not set against an old
    // total when the progress share is computed.
    if (prize && count && total && players) {
        info.prize = *prize;
        info.seconds = *count;
        info.total = *total;
        info.players = *players;
    }
    if (answer->isArray("ranks")) {
        info.ranks.clear();
        for (const AnswerObject& element : answer->objectsOf("ranks")) {
            info.ranks.push_back(readRank(element));
        }
    }
    if (answer->isArray("prizes")) {
        info.prizes.clear();
        for (const AnswerObject& element : answer->objectsOf("prizes")) {
            info.prizes.push_back(
                {element.textOr("ranking", ""), element.numberOr<long double>("prize", 0.0L)});
        }
    }
    return true;
}

TournamentRank TournamentPanelReader::readRank(const AnswerObject& element) {
    TournamentRank rank;
    rank.self = element.textOr("self", "");
    rank.image = CipherUtils::base64Decrypt(element.textOr("image", ""));
    rank.name = CipherUtils::base64Decrypt(element.textOr("name", ""));
    // A name that is still empty after decoding is replaced by a guest name obtained from the
    // element's ucode.
    if (rank.name.empty()) {
        rank.name = Server::getGuestName(element.textOr("ucode", ""));
    }
    rank.score = element.numberOr<long double>("score", 0.0L);
    rank.ranking = element.numberOr<int>("ranking", 0);
    return rank;
}
