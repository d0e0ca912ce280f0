#include "server/store/postgres/PostgresStore.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <thread>

#include "server/base/Logger.h"
#include "server/store/Migration.h"
#include "server/store/postgres/PostgresConnection.h"
#include "server/store/postgres/PostgresTransaction.h"

namespace server {
namespace {

constexpr const char* kWriteBegin = "BEGIN ISOLATION LEVEL SERIALIZABLE";
constexpr const char* kReadBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
constexpr int kMigrationAttempts = 10;

// What a concurrent instance migrating the same database at the same moment can cause.
bool isMigrationRace(const std::string& sqlState) {
    return PostgresTransaction::isRetryable(sqlState) || sqlState == "23505" ||
           sqlState == "42P07" || sqlState == "42710";
}

}  // namespace

PostgresStore::PostgresStore(Logger& logger) : logger_(logger) {}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& location, int connections,
                                                   Logger& logger, std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore(logger));
    for (int index = 0; index < std::max(connections, 1); ++index) {
        auto connection = PostgresConnection::open(location, error);
        if (!connection) {
            return nullptr;
        }
        store->idle_.push_back(connection.get());
        store->connections_.push_back(std::move(connection));
    }
    if (!store->migrate(error)) {
        return nullptr;
    }
    return store;
}

bool PostgresStore::migrate(std::string& error) {
    PostgresConnection* connection = acquire();
    Outcome outcome = Outcome::Conflict;
    for (int attempt = 0; attempt < kMigrationAttempts && outcome == Outcome::Conflict; ++attempt) {
        error.clear();
        outcome = migrateOnce(*connection, error);
        if (outcome == Outcome::Conflict) {
            backOff(attempt + 4);
        }
    }
    release(connection);
    return outcome == Outcome::Committed;
}

PostgresStore::Outcome PostgresStore::migrateOnce(PostgresConnection& connection,
                                                  std::string& error) {
    const auto fail = [&](const PostgresResult& result, const std::string& step) {
        connection.runScript("ROLLBACK");
        error = "migration failed in " + step + ": " + result.errorMessage();
        return isMigrationRace(result.sqlState()) ? Outcome::Conflict : Outcome::Failed;
    };
    if (auto begun = connection.runScript(kWriteBegin); !begun.ok()) {
        return fail(begun, "BEGIN");
    }
    auto created = connection.runScript(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
        "name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
    if (!created.ok()) {
        return fail(created, "schema_migrations");
    }
    auto current =
        connection.execute("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
    if (!current.ok()) {
        return fail(current, "schema_migrations");
    }
    const std::int64_t version = current.value(0, 0).integer();
    const auto migrations = Migration::all();
    if (!migrations.empty() && version > migrations.back().version) {
        connection.runScript("ROLLBACK");
        error = "the database schema (version " + std::to_string(version) +
                ") is newer than this server knows";
        return Outcome::Failed;
    }
    for (const Migration& migration : migrations) {
        if (migration.version <= version) {
            continue;
        }
        if (auto applied = connection.runScript(migration.scriptFor(SqlDialect::PostgreSql));
            !applied.ok()) {
            return fail(applied, std::string(migration.name));
        }
        const SqlValue row[] = {migration.version, migration.name,
                                static_cast<std::int64_t>(std::time(nullptr))};
        auto recorded = connection.execute(
            "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)", row);
        if (!recorded.ok()) {
            return fail(recorded, std::string(migration.name));
        }
        logger_.info("store_migrated", {{"backend", "postgresql"},
                                        {"version", std::to_string(migration.version)},
                                        {"name", std::string(migration.name)}});
    }
    if (auto committed = connection.runScript("COMMIT"); !committed.ok()) {
        return fail(committed, "COMMIT");
    }
    return Outcome::Committed;
}

int PostgresStore::schemaVersion() {
    int version = -1;
    read([&](Transaction& transaction) {
        auto row = transaction.queryOne("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        version = row ? static_cast<int>(row->integer(0)) : -1;
        return row.has_value();
    });
    return version;
}

bool PostgresStore::read(const Work& work) {
    return runWithRetries(kReadBegin, work);
}

bool PostgresStore::write(const Work& work) {
    return runWithRetries(kWriteBegin, work);
}

bool PostgresStore::runWithRetries(const char* begin, const Work& work) {
    // Returns the session to the pool however the work ends, a throw included.
    struct Lease {
        PostgresStore& store;
        PostgresConnection* connection;
        ~Lease() { store.release(connection); }
    } lease{*this, acquire()};
    PostgresConnection* connection = lease.connection;
    const auto deadline = std::chrono::steady_clock::now() + kRetryBudget;
    Outcome outcome = run(*connection, begin, work);
    int attempt = 1;
    for (; outcome == Outcome::Conflict && std::chrono::steady_clock::now() < deadline; ++attempt) {
        backOff(attempt);
        outcome = run(*connection, begin, work);
    }
    if (outcome == Outcome::Conflict) {
        logger_.warning("store_conflicts_exhausted",
                        {{"backend", "postgresql"}, {"attempts", std::to_string(attempt)}});
    }
    return outcome == Outcome::Committed;
}

PostgresStore::Outcome PostgresStore::run(PostgresConnection& connection, const char* begin,
                                          const Work& work) {
    if (!connection.ensureConnected()) {
        logger_.error("store_connection_lost", {{"backend", "postgresql"}});
        return Outcome::Failed;
    }
    if (auto begun = connection.runScript(begin); !begun.ok()) {
        logger_.error("store_begin_failed",
                      {{"backend", "postgresql"}, {"sqlstate", begun.sqlState()}});
        return Outcome::Failed;
    }
    PostgresTransaction transaction(connection, logger_);
    bool commit = false;
    try {
        commit = work(transaction) && !transaction.failed();
    } catch (...) {
        connection.runScript("ROLLBACK");
        throw;
    }
    if (commit) {
        auto committed = connection.runScript("COMMIT");
        if (committed.ok()) {
            return Outcome::Committed;
        }
        // A failed COMMIT has already ended the transaction on the server.
        const bool conflict = PostgresTransaction::isRetryable(committed.sqlState());
        if (!conflict) {
            logger_.error("store_commit_failed",
                          {{"backend", "postgresql"}, {"sqlstate", committed.sqlState()}});
        }
        return conflict ? Outcome::Conflict : Outcome::Failed;
    }
    connection.runScript("ROLLBACK");
    return transaction.retryable() ? Outcome::Conflict : Outcome::Failed;
}

void PostgresStore::backOff(int attempt) {
    // Randomised and growing, so that transactions that collided do not collide again in step.
    thread_local std::minstd_rand random(std::random_device{}());
    const int ceiling = 100 << std::min(attempt, 7);
    std::uniform_int_distribution<int> micros(ceiling / 4, ceiling);
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
}

PostgresConnection* PostgresStore::acquire() {
    std::unique_lock lock(idleMutex_);
    connectionAvailable_.wait(lock, [this] { return !idle_.empty(); });
    PostgresConnection* connection = idle_.back();
    idle_.pop_back();
    return connection;
}

void PostgresStore::release(PostgresConnection* connection) {
    {
        std::lock_guard lock(idleMutex_);
        idle_.push_back(connection);
    }
    connectionAvailable_.notify_one();
}

}  // namespace server
