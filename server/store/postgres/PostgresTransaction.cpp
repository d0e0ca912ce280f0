/*
 * Passes the statements of one transaction to its connection and remembers the first failure. From
 * then on nothing more is sent: queries return no rows, executions return -1 and scripts return
 * false, so a work can run to its end without checking each call. The store reads the two flags
 * afterwards to choose between commit, rollback and another run.
 */
#include "server/store/postgres/PostgresTransaction.h"

#include "server/base/Logger.h"
#include "server/store/postgres/PostgresConnection.h"

namespace server {
namespace {

constexpr std::string_view kSerializationFailure = "40001";
constexpr std::string_view kDeadlockDetected = "40P01";

}  // namespace

bool PostgresTransaction::isRetryable(const std::string& sqlState) {
    return sqlState == kSerializationFailure || sqlState == kDeadlockDetected;
}

std::vector<SqlRow> PostgresTransaction::query(std::string_view sql,
                                               std::span<const SqlValue> parameters) {
    std::vector<SqlRow> rows;
    auto result = run(sql, parameters);
    if (!result) {
        // No rows can mean a failure as well as an empty answer; failed() tells them apart.
        return rows;
    }
    const int count = result->rowCount();
    const int columns = result->columnCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            values.push_back(result->value(row, column));
        }
        rows.emplace_back(std::move(values));
    }
    return rows;
}

std::int64_t PostgresTransaction::execute(std::string_view sql,
                                          std::span<const SqlValue> parameters) {
    auto result = run(sql, parameters);
    // -1 marks a failure, while 0 is a statement that succeeded and changed nothing.
    return result ? result->changedRows() : -1;
}

bool PostgresTransaction::runScript(std::string_view script) {
    if (failed_) {
        return false;
    }
    PostgresResult result = connection_.runScript(std::string(script));
    if (!result.ok()) {
        noteFailure(result, script);
        return false;
    }
    return true;
}

std::optional<PostgresResult> PostgresTransaction::run(std::string_view sql,
                                                       std::span<const SqlValue> parameters) {
    // PostgreSQL rejects further statements in an aborted transaction, and their errors would hide
    // the SQLSTATE that matters.
    if (failed_) {
        return std::nullopt;
    }
    PostgresResult result = connection_.execute(sql, parameters);
    if (result.ok()) {
        return result;
    }
    noteFailure(result, sql);
    return std::nullopt;
}

void PostgresTransaction::noteFailure(const PostgresResult& result, std::string_view sql) {
    failed_ = true;
    const std::string state = result.sqlState();
    // Both callers stop early once failed_ is set, so this runs at most once per transaction and
    // the first error alone decides on a retry. A lost connection has no SQLSTATE, so it is not
    // retryable and is logged as an error.
    retryable_ = isRetryable(state);
    // The statement text is ours and holds no values; the server's message may quote a value
    // (a duplicate key), so only its SQLSTATE is logged.
    logger_.log(retryable_ ? Logger::Level::Debug : Logger::Level::Error, "store_statement_failed",
                {{"backend", "postgresql"},
                 {"sqlstate", state.empty() ? "connection" : state},
                 {"sql", std::string(sql.substr(0, 80))}});
}

}  // namespace server
