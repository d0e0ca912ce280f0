#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "server/base/Logger.h"
#include "server/store/SqliteStore.h"

namespace server::testing {

// A fresh SQLite database file per test, removed afterwards with its WAL files.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("slots-store-" + std::to_string(::getpid()) + "-" + test->name() + ".db");
        removeFiles();
    }
    ~StoreFixture() override {
        store_.reset();
        removeFiles();
    }

    std::unique_ptr<SqliteStore> open() {
        std::string error;
        auto store = SqliteStore::open(path_.string(), 4, Logger::silent(), error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    Store& store() {
        if (!store_) {
            store_ = open();
        }
        return *store_;
    }
    std::int64_t count(const std::string& sql) {
        std::int64_t value = -1;
        store().read([&](Transaction& transaction) {
            value = transaction.queryOne(sql)->integer(0);
            return true;
        });
        return value;
    }

    std::filesystem::path path_;
    std::unique_ptr<SqliteStore> store_;

private:
    void removeFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path_.string() + suffix);
        }
    }
};

}  // namespace server::testing
