#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "../TestDatabase.h"
#include "server/base/Logger.h"
#include "server/store/StoreFactory.h"

namespace server::testing {

// A fresh database per test on the backend of the test run (see TestDatabase), removed
// afterwards.
class StoreFixture : public ::testing::Test {
protected:
    std::unique_ptr<Store> open() {
        std::string error;
        auto store = StoreFactory::open(database_.location(), 4, Logger::silent(), error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    Store& store() {
        if (!store_) {
            store_ = open();
        }
        return *store_;
    }
    std::int64_t count(const std::string& sql) { return StoreQueries::integer(store(), sql); }

    // Declared first, so that it outlives the store.
    TestDatabase database_;
    std::unique_ptr<Store> store_;
};

}  // namespace server::testing
