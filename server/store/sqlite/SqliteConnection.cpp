#include "server/store/sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace server {

SqliteConnection::~SqliteConnection() {
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(database_);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string& path, Role role,
                                                         std::string& error) {
    const int access = role == Role::Writer   ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                       : role == Role::Reader ? SQLITE_OPEN_READONLY
                                              : SQLITE_OPEN_READWRITE;
    sqlite3* database = nullptr;
    const int result =
        sqlite3_open_v2(path.c_str(), &database, access | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(database));
    if (result != SQLITE_OK) {
        error = "cannot open " + path + ": " + connection->errorMessage();
        return nullptr;
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
    // Checkpoints in the commit path would stall the request that happens to cross the WAL
    // limit; the store's checkpointer runs them instead. The writer keeps 64 MB of pages
    // instead of SQLite's 2 MB, so that the index pages every write touches stay in memory.
    const std::string pragmas = role == Role::Writer
                                    ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                      "PRAGMA wal_autocheckpoint = 0; PRAGMA foreign_keys = ON; "
                                      "PRAGMA cache_size = -65536;"
                                    : "PRAGMA foreign_keys = ON;";
    if (!connection->runScript(pragmas)) {
        error = "cannot set up " + path + ": " + connection->errorMessage();
        return nullptr;
    }
    if (role == Role::Writer) {
        // After the pragmas: turning automatic checkpoints off removes any WAL hook.
        sqlite3_wal_hook(database, &SqliteConnection::noteWalFrames, connection.get());
    }
    return connection;
}

sqlite3_stmt* SqliteConnection::prepare(std::string_view sql) {
    std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(database_, key.data(), static_cast<int>(key.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.emplace(std::move(key), statement);
    return statement;
}

bool SqliteConnection::runScript(const std::string& script) {
    return sqlite3_exec(database_, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::runStatement(std::string_view sql) {
    sqlite3_stmt* statement = prepare(sql);
    if (!statement) {
        return false;
    }
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    return result == SQLITE_DONE;
}

SqliteConnection::Checkpoint SqliteConnection::checkpoint() {
    // The pragma, unlike sqlite3_wal_checkpoint_v2, first opens the WAL on a connection that has
    // not read the database yet. Its row holds: busy, frames in the WAL, frames copied.
    Checkpoint checkpoint;
    sqlite3_stmt* statement = prepare("PRAGMA wal_checkpoint(PASSIVE)");
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
        checkpoint.busy = sqlite3_column_int(statement, 0) != 0;
        checkpoint.ran = !checkpoint.busy;
        checkpoint.copiedFrames = checkpoint.ran ? sqlite3_column_int(statement, 2) : 0;
    }
    if (statement) {
        sqlite3_reset(statement);
    }
    return checkpoint;
}

int SqliteConnection::noteWalFrames(void* connection, sqlite3*, const char*, int frames) {
    static_cast<SqliteConnection*>(connection)->walFrames_.store(frames, std::memory_order_relaxed);
    return SQLITE_OK;
}

std::int64_t SqliteConnection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(database_);
}

bool SqliteConnection::isInTransaction() const {
    return sqlite3_get_autocommit(database_) == 0;
}

std::string SqliteConnection::errorMessage() const {
    return database_ ? sqlite3_errmsg(database_) : "out of memory";
}

}  // namespace server
