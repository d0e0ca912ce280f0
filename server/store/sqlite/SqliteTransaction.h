#pragma once

#include <string>

#include "server/store/Transaction.h"

struct sqlite3_stmt;

namespace server {

class Logger;
class SqliteConnection;

// The statements of one SQLite transaction on a connection the store has opened it on. The
// store begins and ends the transaction; this class only runs statements.
class SqliteTransaction final : public Transaction {
public:
    SqliteTransaction(SqliteConnection& connection, Logger& logger)
        : connection_(connection), logger_(logger) {}

    using Transaction::execute;
    using Transaction::insertWithId;
    using Transaction::query;
    std::vector<SqlRow> query(std::string_view sql, std::span<const SqlValue> parameters) override;
    std::int64_t execute(std::string_view sql, std::span<const SqlValue> parameters) override;
    // SQLite's RETURNING costs several times the INSERT; the connection knows the new rowid.
    std::optional<std::int64_t> insertWithId(std::string_view sql,
                                             std::span<const SqlValue> parameters) override;
    bool failed() const override { return failed_; }
    bool runScript(std::string_view script) override;

private:
    // The prepared statement with the parameters bound, or null (and failed) when it cannot be.
    sqlite3_stmt* bind(std::string_view sql, std::span<const SqlValue> parameters);
    static SqlValue column(sqlite3_stmt* statement, int index);
    void fail(std::string_view sql);

    SqliteConnection& connection_;
    Logger& logger_;
    bool failed_ = false;
};

}  // namespace server
