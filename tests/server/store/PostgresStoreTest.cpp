#include <stdexcept>

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "server/store/postgres/PostgresConnection.h"

namespace server::testing {
namespace {

TEST(PostgresConnectionTest, NumbersPlaceholdersOutsideLiteralsNamesAndComments) {
    struct Case {
        const char* sql;
        const char* numbered;
    };
    const Case cases[] = {
        {"SELECT ? + ?", "SELECT $1 + $2"},
        {"SELECT '?', \"a?b\", ? -- why?\nFROM t WHERE x = ?",
         "SELECT '?', \"a?b\", $1 -- why?\nFROM t WHERE x = $2"},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1"},
        {"SELECT 1", "SELECT 1"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(PostgresConnection::numberPlaceholders(entry.sql), entry.numbered) << entry.sql;
    }
}

// How PostgreSQL's column types come back through the backend-neutral values.
class PostgresStoreTest : public StoreFixture {
protected:
    void SetUp() override {
        if (!database_.isPostgres()) {
            GTEST_SKIP() << "runs in the PostgreSQL pass of the suite";
        }
    }
};

TEST_F(PostgresStoreTest, ColumnTypesMapToIntegersRealsAndTexts) {
    std::optional<SqlRow> row;
    ASSERT_TRUE(store().read([&](Transaction& transaction) {
        // SUM over BIGINT is NUMERIC on PostgreSQL; it must stay an exact integer.
        row = transaction.queryOne(
            "SELECT SUM(v), 2 > 1, CAST(? AS DOUBLE PRECISION), ?, CAST(NULL AS TEXT) "
            "FROM (VALUES (CAST(9007199254740993 AS BIGINT)), (CAST(1 AS BIGINT))) AS t (v)",
            {0.25, "text"});
        return row.has_value();
    }));
    EXPECT_TRUE(row->at(0).isInteger());
    EXPECT_EQ(row->integer(0), 9007199254740994);
    EXPECT_EQ(row->integer(1), 1);
    EXPECT_DOUBLE_EQ(row->real(2), 0.25);
    EXPECT_EQ(row->text(3), "text");
    EXPECT_TRUE(row->isNull(4));
}

TEST_F(PostgresStoreTest, AWorkThatThrowsCommitsNothingAndGivesItsSessionBack) {
    std::string error;
    auto single = StoreFactory::open(database_.location(), 1, Logger::silent(), error);
    ASSERT_TRUE(single) << error;
    const auto insert = [](Transaction& transaction, const char* device) {
        return transaction.execute(
                   "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, 1, 1)",
                   {device}) == 1;
    };
    EXPECT_THROW(single->write([&](Transaction& transaction) -> bool {
        insert(transaction, "thrown");
        throw std::runtime_error("handler failed");
    }),
                 std::runtime_error);
    // The only session is back in the pool, outside any transaction.
    EXPECT_TRUE(
        single->write([&](Transaction& transaction) { return insert(transaction, "kept"); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
}

TEST_F(PostgresStoreTest, AnUnreachableServerIsReportedNotRetriedForever) {
    std::string error;
    EXPECT_FALSE(StoreFactory::open("postgresql://slots@127.0.0.1:1/none?connect_timeout=2", 1,
                                    Logger::silent(), error));
    EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
}

}  // namespace
}  // namespace server::testing
