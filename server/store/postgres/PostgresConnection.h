#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store/SqlValue.h"

struct pg_conn;
struct pg_result;

namespace server {

// The outcome of one statement on the server: its rows (or changed-row count) and, when it
// failed, the SQLSTATE and message.
class PostgresResult {
public:
    explicit PostgresResult(pg_result* result) : result_(result) {}
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept : result_(other.result_) {
        other.result_ = nullptr;
    }
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;
    PostgresResult& operator=(PostgresResult&&) = delete;

    bool ok() const;
    // The five-character SQLSTATE of a failure ("" when there is none, e.g. a lost connection).
    std::string sqlState() const;
    std::string errorMessage() const;
    int rowCount() const;
    int columnCount() const;
    SqlValue value(int row, int column) const;
    std::int64_t changedRows() const;

private:
    pg_result* result_;
};

// One libpq connection with its named prepared statements. Used by one thread at a time (the
// store hands connections out). Statements are written with "?" placeholders, as for every
// backend, and are translated to "$1, $2, ..." once, when they are prepared.
class PostgresConnection {
public:
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Connects to a "postgresql://" URL or key=value connection string. Null, with the reason
    // in `error`, when the server cannot be reached or refuses the login.
    static std::unique_ptr<PostgresConnection> open(const std::string& location,
                                                    std::string& error);

    // Prepares the statement on first use (per text and parameter types), then executes it
    // with the parameters sent apart from the SQL text.
    PostgresResult execute(std::string_view sql, std::span<const SqlValue> parameters);
    // Runs a script of our own (transaction control, migrations); never outside input.
    PostgresResult runScript(const std::string& script);
    // Sends `begin` (a BEGIN of our own) in one exchange with the next statement or script
    // instead of alone: one round trip fewer per transaction. A failed begin is that
    // statement's failure.
    void beginWithNext(std::string begin);
    // After a lost connection: reconnects and forgets the prepared statements, which died with
    // the old session. False when the server is still unreachable.
    bool ensureConnected();
    std::string errorMessage() const;

    // "?" placeholders outside literals, quoted names and comments become "$1", "$2", ...
    static std::string numberPlaceholders(std::string_view sql);

private:
    explicit PostgresConnection(pg_conn* connection) : connection_(connection) {}

    // The session settings every connection of the store runs with.
    void configureSession();

    // The name of the prepared statement for this text and these parameter types, preparing it
    // when new; empty (with `failure` set) when the server refuses it.
    std::string prepared(std::string_view sql, std::span<const SqlValue> parameters,
                         std::unique_ptr<PostgresResult>& failure);
    // The pending begin and the prepared statement in one pipeline: the statement's result, or
    // the begin's when that failed.
    PostgresResult executeAfterBegin(const std::string& name, std::span<const char* const> values);

    pg_conn* connection_;
    std::unordered_map<std::string, std::string> statements_;
    std::string pendingBegin_;
};

}  // namespace server
