#pragma once

#include <optional>
#include <string>

#include "server/store/Transaction.h"

namespace server {

class Logger;
class PostgresConnection;
class PostgresResult;

// The statements of one PostgreSQL transaction on a connection the store has begun it on. A
// failure ends the transaction; a serialization failure or deadlock also asks the store to run
// the whole work again.
class PostgresTransaction final : public Transaction {
public:
    PostgresTransaction(PostgresConnection& connection, Logger& logger)
        : connection_(connection), logger_(logger) {}

    using Transaction::execute;
    using Transaction::query;
    std::vector<SqlRow> query(std::string_view sql, std::span<const SqlValue> parameters) override;
    std::int64_t execute(std::string_view sql, std::span<const SqlValue> parameters) override;
    bool failed() const override { return failed_; }
    bool runScript(std::string_view script) override;
    // True when the server aborted the transaction only because of concurrent ones.
    bool retryable() const { return retryable_; }

    // SQLSTATEs after which running the same work again can succeed.
    static bool isRetryable(const std::string& sqlState);

private:
    // The statement's result, or nothing (and failed) when it failed or one before it did.
    std::optional<PostgresResult> run(std::string_view sql, std::span<const SqlValue> parameters);
    // Marks the transaction failed (retryable for a serialization conflict) and logs it.
    void noteFailure(const PostgresResult& result, std::string_view sql);

    PostgresConnection& connection_;
    Logger& logger_;
    bool failed_ = false;
    bool retryable_ = false;
};

}  // namespace server
