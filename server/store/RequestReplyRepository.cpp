/*
 * Keeps one answer per request key, so that a repeated request can be given its first answer. find
 * returns a stored answer, record adds one and purge drops old ones.
 */
#include "server/store/RequestReplyRepository.h"

namespace server {

std::optional<std::string> RequestReplyRepository::find(Transaction& transaction,
                                                        std::string_view requestKey) {
    auto row = transaction.queryOne("SELECT answer FROM request_replies WHERE request_key = ?",
                                    {requestKey});
    // No value means the key is unknown, which differs from a stored answer that is empty.
    if (!row) {
        return std::nullopt;
    }
    return row->text(0);
}

bool RequestReplyRepository::record(Transaction& transaction, std::string_view requestKey,
                                    std::string_view endpoint, std::string_view answer,
                                    std::int64_t now) {
    // A second insert under the same key changes 0 rows, so the result is false and the first
    // answer stays.
    return transaction.execute(
               "INSERT INTO request_replies (request_key, endpoint, answer, created_at) "
               "VALUES (?, ?, ?, ?) ON CONFLICT (request_key) DO NOTHING",
               {requestKey, endpoint, answer, now}) == 1;
}

std::int64_t RequestReplyRepository::purge(Transaction& transaction, std::int64_t before) {
    // The bound is exclusive: with `before` at 100, an answer created at 100 stays.
    return transaction.execute("DELETE FROM request_replies WHERE created_at < ?", {before});
}

}  // namespace server
