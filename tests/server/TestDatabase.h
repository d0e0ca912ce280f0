#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "server/store/postgres/PostgresConnection.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace server::testing {

// A fresh, empty database for one test on the backend the test run chose: a SQLite file in a
// temporary folder, or, when SLOTS_TEST_POSTGRESQL_URL_FILE names the URL of a running
// PostgreSQL server (the CTest fixture and scripts/with-postgres set it), a new database on that
// server, dropped afterwards. A PostgreSQL run whose server cannot be reached fails.
class TestDatabase {
public:
    TestDatabase() {
        const char* urlFile = std::getenv("SLOTS_TEST_POSTGRESQL_URL_FILE");
        if (!urlFile || !*urlFile) {
            openSqlite();
        } else {
            openPostgres(urlFile);
        }
    }
    ~TestDatabase() {
        if (postgres_) {
            postgres_->runScript("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The location for StoreFactory and GameServerSettings::database.
    const std::string& location() const { return location_; }
    bool isPostgres() const { return postgres_ != nullptr; }

private:
    void openSqlite() { location_ = "sqlite:" + folder_ / "players.db"; }
    void openPostgres(const char* urlFile) {
        std::ifstream file(urlFile);
        std::string url;
        std::getline(file, url);
        if (url.empty()) {
            ADD_FAILURE() << "no PostgreSQL URL in " << urlFile << " (did the fixture start?)";
            return;
        }
        std::string error;
        postgres_ = PostgresConnection::open(url, error);
        if (!postgres_) {
            ADD_FAILURE() << error;
            return;
        }
        static std::atomic<int> serial{0};
        name_ = "slots_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
        const auto created = postgres_->runScript("CREATE DATABASE " + name_);
        if (!created.ok()) {
            ADD_FAILURE() << "cannot create a test database: " << created.errorMessage();
        }
        // The same server and options, another database: ".../postgres?passfile=..." becomes
        // ".../<name>?passfile=...".
        const std::size_t options = std::min(url.find('?'), url.size());
        const std::size_t path = url.rfind('/', options);
        location_ = url.substr(0, path + 1) + name_ + url.substr(options);
    }

    TemporaryDirectory folder_{"slots-db"};
    std::unique_ptr<PostgresConnection> postgres_;
    std::string name_;
    std::string location_;
};

}  // namespace server::testing
