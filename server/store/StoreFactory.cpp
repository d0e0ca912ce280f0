/*
 * Chooses the backend from the scheme at the start of the location and leaves opening it to that
 * backend's store.
 */
#include "server/store/StoreFactory.h"

#include "server/store/postgres/PostgresStore.h"
#include "server/store/sqlite/SqliteStore.h"

namespace server {
namespace {

constexpr std::string_view kSqliteScheme = "sqlite:";
constexpr std::string_view kPostgresSchemes[] = {"postgresql://", "postgres://"};

}  // namespace

std::unique_ptr<Store> StoreFactory::open(std::string_view location, int connections,
                                          Logger& logger, std::string& error) {
    // The scheme is cut off, so "sqlite:game.db" opens "game.db". A bare "sqlite:" has no path and
    // ends in the error below.
    if (location.starts_with(kSqliteScheme) && location.size() > kSqliteScheme.size()) {
        return SqliteStore::open(std::string(location.substr(kSqliteScheme.size())), connections,
                                 logger, error);
    }
    for (std::string_view scheme : kPostgresSchemes) {
        if (location.starts_with(scheme)) {
            // Unlike the SQLite path, the location is passed on whole, scheme included.
            return PostgresStore::open(std::string(location), connections, logger, error);
        }
    }
    error = "unsupported database location (expected sqlite:PATH or postgresql://...)";
    return nullptr;
}

}  // namespace server
