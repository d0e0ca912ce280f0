/*
 * Brings the schema up to date on the caller's transaction: it ensures the version table exists,
 * reads the highest applied version and runs each later migration, recording it as it goes. It
 * neither commits nor rolls back, so the caller must roll back when apply returns false.
 */
#include "server/store/MigrationRunner.h"

#include <ctime>

#include "server/base/Logger.h"
#include "server/store/Transaction.h"

namespace server {

bool MigrationRunner::apply(Transaction& transaction, std::string& error) const {
    error.clear();
    if (!transaction.runScript(kVersionTable)) {
        error = "migration failed in schema_migrations";
        return false;
    }
    // An empty table reads as version 0, so a new database gets every migration numbered above 0.
    const auto current =
        transaction.queryOne("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (!current) {
        error = "cannot read the schema version";
        return false;
    }
    const std::int64_t version = current->integer(0);
    const auto migrations = Migration::all();
    // The last migration has the highest version because the list is ascending. A database at 7 is
    // refused when the list ends at 5.
    if (!migrations.empty() && version > migrations.back().version) {
        error = "the database schema (version " + std::to_string(version) +
                ") is newer than this server knows";
        return false;
    }
    for (const Migration& migration : migrations) {
        // With the database at 3 and migrations 1 to 5, only 4 and 5 run.
        if (migration.version <= version) {
            continue;
        }
        // The row is inserted only after its script succeeded, and anything but one inserted row
        // counts as failure.
        if (!transaction.runScript(migration.scriptFor(dialect_)) ||
            transaction.execute(
                "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                {migration.version, migration.name,
                 static_cast<std::int64_t>(std::time(nullptr))}) != 1) {
            error = "migration failed in " + std::string(migration.name);
            return false;
        }
        logger_.info("store_migrated", {{"backend", std::string(backendName_)},
                                        {"version", std::to_string(migration.version)},
                                        {"name", std::string(migration.name)}});
    }
    return true;
}

}  // namespace server
