#pragma once

#include "server/services/avatars/AvatarLinks.h"

namespace server {

class Answer;
class Dispatcher;
class Store;
struct Request;

// "loadRank": the leaderboard of one category (0 level, 1 riches, 2 points, 3 top win).
class RankEndpoints {
public:
    static void addTo(Dispatcher& dispatcher, const AvatarLinks& links);

private:
    static Answer loadRank(const Request& request, Store& store, const AvatarLinks& links);
};

}  // namespace server
