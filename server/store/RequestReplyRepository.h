#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The first answers of state-changing requests, by request key.
class RequestReplyRepository {
public:
    static std::optional<std::string> find(Transaction& transaction, std::string_view requestKey);
    // Stores the answer unless one is stored under the key; false then. It never reads the
    // table first: on PostgreSQL a look-up inside a SERIALIZABLE write would make requests
    // whose keys share an index page conflict (a unique check takes no predicate lock).
    static bool record(Transaction& transaction, std::string_view requestKey,
                       std::string_view endpoint, std::string_view answer, std::int64_t now);
    // Drops the answers recorded before `before`; returns how many.
    static std::int64_t purge(Transaction& transaction, std::int64_t before);
};

}  // namespace server
