/*
 * Runs statements on a connection and turns result rows into SqlValue rows. Both query and execute
 * go through bind, which prepares the statement and fills in its parameters before they step it to
 * the end and reset it. The first failure sets failed_, and nothing here clears it, so bind and
 * runScript refuse from then on without touching the connection. A caller can therefore issue
 * several statements in a row and check failed() once at the end.
 */
#include "server/store/sqlite/SqliteTransaction.h"

#include <sqlite3.h>

#include "server/base/Logger.h"
#include "server/store/sqlite/SqliteConnection.h"

namespace server {

// An empty result means either no matching rows or a failure; only failed() tells the two apart.
std::vector<SqlRow> SqliteTransaction::query(std::string_view sql,
                                             std::span<const SqlValue> parameters) {
    std::vector<SqlRow> rows;
    sqlite3_stmt* statement = bind(sql, parameters);
    if (!statement) {
        return rows;
    }
    const int columns = sqlite3_column_count(statement);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int index = 0; index < columns; ++index) {
            values.push_back(column(statement, index));
        }
        rows.emplace_back(std::move(values));
    }
    // The loop also ends on an error after some rows were read. Those rows are dropped so that a
    // caller never takes a partial result for a complete one.
    if (result != SQLITE_DONE) {
        fail(sql);
        rows.clear();
    }
    sqlite3_reset(statement);
    return rows;
}

// Any rows the statement yields are stepped over and discarded, because the statement has finished
// only at SQLITE_DONE. The count returned is meaningful after INSERT, UPDATE or DELETE; other
// statements leave SQLite's previous count in place.
std::int64_t SqliteTransaction::execute(std::string_view sql,
                                        std::span<const SqlValue> parameters) {
    sqlite3_stmt* statement = bind(sql, parameters);
    if (!statement) {
        return -1;
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    if (result != SQLITE_DONE) {
        fail(sql);
        return -1;
    }
    return sqlite3_changes64(sqlite3_db_handle(statement));
}

// Exactly one changed row is required. An insert that skips a conflicting row changes 0 and gives
// no id, though failed() stays false; one that adds two rows gives no id either, yet both rows
// stay in the transaction.
std::optional<std::int64_t> SqliteTransaction::insertWithId(std::string_view sql,
                                                            std::span<const SqlValue> parameters) {
    if (execute(sql, parameters) != 1) {
        return std::nullopt;
    }
    return connection_.lastInsertRowid();
}

sqlite3_stmt* SqliteTransaction::bind(std::string_view sql, std::span<const SqlValue> parameters) {
    if (failed_) {
        return nullptr;
    }
    sqlite3_stmt* statement = connection_.prepare(sql);
    // A parameter count that differs from the statement's is a failure, since SQLite would
    // otherwise run with the unbound ones as NULL.
    if (!statement ||
        sqlite3_bind_parameter_count(statement) != static_cast<int>(parameters.size())) {
        fail(sql);
        return nullptr;
    }
    sqlite3_clear_bindings(statement);
    // SQLite numbers parameters from 1, although it numbers result columns from 0.
    int index = 1;
    int result = SQLITE_OK;
    for (const SqlValue& value : parameters) {
        if (value.isInteger()) {
            result = sqlite3_bind_int64(statement, index, value.integer());
        } else if (value.isReal()) {
            result = sqlite3_bind_double(statement, index, value.real());
        } else if (value.isText()) {
            const std::string text = value.text();
            // SQLITE_TRANSIENT makes SQLite take its own copy; `text` is destroyed at the end of
            // this branch, before the statement is stepped.
            result = sqlite3_bind_text64(statement, index, text.data(), text.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_null(statement, index);
        }
        if (result != SQLITE_OK) {
            fail(sql);
            return nullptr;
        }
        ++index;
    }
    return statement;
}

SqlValue SqliteTransaction::column(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return SqlValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, index)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_column_double(statement, index));
        case SQLITE_NULL:
            return SqlValue();
        default: {
            // Text and blobs both arrive here. The text must be fetched before the length, as
            // fetching may convert the value and change its byte count. The pointer can be null,
            // for instance for an empty blob, and the explicit length keeps embedded zero bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            const int length = sqlite3_column_bytes(statement, index);
            return SqlValue(std::string(text ? text : "", static_cast<std::size_t>(length)));
        }
    }
}

bool SqliteTransaction::runScript(std::string_view script) {
    if (failed_) {
        return false;
    }
    if (!connection_.runScript(std::string(script))) {
        fail(script);
        return false;
    }
    return true;
}

// Logs at most the first 80 bytes of the SQL, so a long script shows only its beginning.
void SqliteTransaction::fail(std::string_view sql) {
    failed_ = true;
    // The statement text is ours and holds no values; SQLite's message names no values either.
    logger_.error("store_statement_failed", {{"backend", "sqlite"},
                                             {"error", connection_.errorMessage()},
                                             {"sql", std::string(sql.substr(0, 80))}});
}

}  // namespace server
