/*
 * Runs units of work as PostgreSQL transactions on pooled connections. A read or write leases one
 * session and keeps it for all its attempts; each attempt begins, calls the work, then commits or
 * rolls back, and ends as committed, failed or in conflict. Only a conflict is repeated, after a
 * short random pause and within a time budget. Opening the store fills the pool first and then
 * migrates the schema through the same path, with its own rule for trying again.
 */
#include "server/store/postgres/PostgresStore.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <thread>

#include "server/base/Logger.h"
#include "server/store/MigrationRunner.h"
#include "server/store/postgres/PostgresConnection.h"
#include "server/store/postgres/PostgresTransaction.h"

namespace server {
namespace {

// SERIALIZABLE makes the server abort a transaction whose result could not have come from running
// the transactions one after another, which is why writes need the retry loop.
constexpr const char* kWriteBegin = "BEGIN ISOLATION LEVEL SERIALIZABLE";
constexpr const char* kReadBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
constexpr int kMigrationAttempts = 10;

}  // namespace

PostgresStore::PostgresStore(Logger& logger) : logger_(logger) {}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& location, int connections,
                                                   Logger& logger, std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore(logger));
    // A count of zero or less still opens one session, since the migration below leases one.
    for (int index = 0; index < std::max(connections, 1); ++index) {
        auto connection = PostgresConnection::open(location, error);
        if (!connection) {
            return nullptr;
        }
        store->sessions_.add(std::move(connection));
    }
    if (!store->migrate(error)) {
        return nullptr;
    }
    return store;
}

bool PostgresStore::migrate(std::string& error) {
    const MigrationRunner runner(SqlDialect::PostgreSql, backendName(), logger_);
    const auto session = sessions_.lease();
    // Instances starting together race to create the same tables; the losers fail on the
    // winner's rows or tables, then find the schema current on their next attempt.
    for (int attempt = 0; attempt < kMigrationAttempts; ++attempt) {
        std::string failure;
        const Outcome outcome = run(*session, kWriteBegin, [&](Transaction& transaction) {
            return runner.apply(transaction, failure);
        });
        if (outcome == Outcome::Committed) {
            return true;
        }
        // Set on each failed attempt and not cleared by a later success, so the text counts only
        // when false is returned.
        error = failure.empty() ? "migration failed" : failure;
        backOff(attempt + 4);
    }
    return false;
}

int PostgresStore::schemaVersion() {
    // Stays -1 when the read fails, which keeps that apart from 0, a migrations table without
    // rows.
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
    const auto session = sessions_.lease();
    PostgresConnection* connection = &*session;
    // The budget is checked before a repeat, never during one, so the first run always takes place
    // and a run begun just in time may end past the deadline. The attempt counter equals the
    // number of runs made, the first included.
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
    // A failed begin fails the first statement, which the transaction reports.
    connection.beginWithNext(begin);
    // A new object for each run starts with clear failure flags. The work may be called several
    // times, so whatever it stores outside the database has to be set afresh on each call.
    PostgresTransaction transaction(connection, logger_);
    bool commit = false;
    try {
        // A work that returns true although one of its statements failed is still rolled back.
        commit = work(transaction) && !transaction.failed();
    } catch (...) {
        // Without this the session would go back to the pool with its transaction open.
        connection.runScript("ROLLBACK");
        throw;
    }
    if (commit) {
        // Under SERIALIZABLE a conflict may surface only at COMMIT, so its SQLSTATE is tested just
        // like a statement's.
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
    // A work that returned false without a failed statement counts as Failed, so a deliberate
    // refusal is not run again.
    return transaction.retryable() ? Outcome::Conflict : Outcome::Failed;
}

void PostgresStore::backOff(int attempt) {
    // Randomised and growing, so that transactions that collided do not collide again in step.
    thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 1 gives a ceiling of 200 and a pause of 50 to 200 microseconds. The ceiling doubles
    // up to attempt 7, where it stays at 12800; migrations start further up, at 1600.
    const int ceiling = 100 << std::min(attempt, 7);
    std::uniform_int_distribution<int> micros(ceiling / 4, ceiling);
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
}

}  // namespace server
