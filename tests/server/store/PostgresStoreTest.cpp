/*
 * Covers what is particular to the PostgreSQL backend: numbering of placeholders, mapping of
 * column types, and a begin that is sent together with the first statement. The numbering test
 * needs no server and runs in every pass, while the tests that need one skip themselves on another
 * backend. Some go through a store and its pool, others drive a single connection by hand to see
 * the raw result of a failed statement.
 */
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
    // A mark counts only where SQL would read it as a parameter. In the second case the comment
    // ends at the line break, so the mark after it becomes $2; in the third the doubled quote does
    // not end the literal.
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
    // A skip in SetUp also keeps the test body from running, so no store is opened on another
    // backend.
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
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Added up as
    // doubles it would round down and miss the total, and the type check rules out a real that
    // happens to match.
    EXPECT_TRUE(row->at(0).isInteger());
    EXPECT_EQ(row->integer(0), 9007199254740994);
    // The comparison is a boolean on the server and arrives as the integer 1.
    EXPECT_EQ(row->integer(1), 1);
    EXPECT_DOUBLE_EQ(row->real(2), 0.25);
    EXPECT_EQ(row->text(3), "text");
    EXPECT_TRUE(row->isNull(4));
}

TEST_F(PostgresStoreTest, AWorkThatThrowsCommitsNothingAndGivesItsSessionBack) {
    std::string error;
    // With a pool of one session, the second write below can only run on the session the first one
    // used.
    auto single = StoreFactory::open(database_.location(), 1, Logger::silent(), error);
    ASSERT_TRUE(single) << error;
    const auto insert = [](Transaction& transaction, const char* device) {
        return transaction.execute(
                   "INSERT INTO devices (device_id, first_seen, last_seen) VALUES (?, 1, 1)",
                   {device}) == 1;
    };
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void.
    EXPECT_THROW(single->write([&](Transaction& transaction) -> bool {
        insert(transaction, "thrown");
        throw std::runtime_error("handler failed");
    }),
                 std::runtime_error);
    // The only session is back in the pool, outside any transaction.
    EXPECT_TRUE(
        single->write([&](Transaction& transaction) { return insert(transaction, "kept"); }));
    // Counted through the fixture's own store, which sees just what the other one committed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
}

// The begin travels with the first statement: that statement, whether prepared or a script,
// already runs inside the transaction at the begin's isolation level.
TEST_F(PostgresStoreTest, TheFirstStatementRunsInsideTheTransactionItsBeginOpened) {
    std::string writeLevel;
    std::string readLevel;
    ASSERT_TRUE(store().write([&](Transaction& transaction) {
        // The bound parameter makes this a prepared statement, and it reports the isolation level
        // it runs under itself.
        auto row = transaction.queryOne("SELECT current_setting(?)", {"transaction_isolation"});
        writeLevel = row ? row->text(0) : "";
        return row.has_value();
    }));
    ASSERT_TRUE(store().read([&](Transaction& transaction) {
        auto row = transaction.queryOne("SELECT current_setting(?)", {"transaction_isolation"});
        readLevel = row ? row->text(0) : "";
        return row.has_value();
    }));
    EXPECT_EQ(writeLevel, "serializable");
    EXPECT_EQ(readLevel, "repeatable read");
    // A script first: it runs inside the transaction, and a refused write undoes it.
    EXPECT_FALSE(store().write([&](Transaction& transaction) {
        transaction.runScript(
            "INSERT INTO devices (device_id, first_seen, last_seen) VALUES ('s', 1, 1)");
        return false;
    }));
    // Had the script run ahead of the begin, its row would have been committed on its own and
    // counted here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 0);
}

// A begin the server refuses fails the statement sent with it; the session stays usable.
TEST(PostgresConnectionTest, ARefusedBeginFailsTheStatementSentWithIt) {
    // A plain TEST has no fixture, so it brings its own database and makes its own skip check.
    TestDatabase database;
    if (!database.isPostgres()) {
        GTEST_SKIP() << "runs in the PostgreSQL pass of the suite";
    }
    std::string error;
    auto connection = PostgresConnection::open(database.location(), error);
    ASSERT_TRUE(connection) << error;
    // Named rather than temporary, because the spans below only point to it.
    const SqlValue one(std::int64_t{1});
    // Nothing is checked here; the refusal shows in the result of the execute that follows.
    connection->beginWithNext("BEGIN ISOLATION LEVEL NONSENSE");
    const PostgresResult refused = connection->execute("SELECT ?", std::span(&one, 1));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.sqlState(), "42601");  // syntax error, from the begin
    connection->beginWithNext("BEGIN");
    const PostgresResult answered = connection->execute("SELECT ?", std::span(&one, 1));
    ASSERT_TRUE(answered.ok()) << answered.errorMessage();
    EXPECT_EQ(answered.value(0, 0).integer(), 1);
    // The second begin did open a transaction, which the test has to end itself.
    EXPECT_TRUE(connection->runScript("COMMIT").ok());
}

TEST_F(PostgresStoreTest, AnUnreachableServerIsReportedNotRetriedForever) {
    std::string error;
    EXPECT_FALSE(StoreFactory::open("postgresql://slots@127.0.0.1:1/none?connect_timeout=2", 1,
                                    Logger::silent(), error));
    // The caller gets no store, and the reason comes back in the error text.
    EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
}

}  // namespace
}  // namespace server::testing
