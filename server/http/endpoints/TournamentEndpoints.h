#pragma once

#include "server/services/avatars/AvatarLinks.h"

namespace server {

class Answer;
class Dispatcher;
class Store;
class Transaction;
struct Request;

// "loadTournament", "loadTHistory" and "loadTournamentRank": the running rounds of every
// theme, the player's prizes, and the in-game panel of one theme.
class TournamentEndpoints {
public:
    static void addTo(Dispatcher& dispatcher, const AvatarLinks& links);

private:
    static Answer loadTournament(const Request& request, Transaction& transaction);
    static Answer loadHistory(const Request& request, Store& store);
    static Answer loadTournamentRank(const Request& request, Transaction& transaction,
                                     const AvatarLinks& links);
};

}  // namespace server
