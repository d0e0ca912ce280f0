/*
 * Stores two replies of different age and checks that a purge by time deletes the older one and
 * leaves the other readable by its key.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "server/store/RequestReplyRepository.h"

namespace server::testing {
namespace {

using RequestReplyRepositoryTest = StoreFixture;

TEST_F(RequestReplyRepositoryTest, StoredRepliesArePurgedByAge) {
    store().write([](Transaction& transaction) {
        RequestReplyRepository::record(transaction, "old", "login", "{}", 100);
        RequestReplyRepository::record(transaction, "new", "login", "{}", 200);
        return true;
    });
    std::int64_t purged = 0;
    store().write([&](Transaction& transaction) {
        // The limit itself is kept: 100 lies before 200 and goes, while the reply recorded at
        // exactly 200 stays.
        purged = RequestReplyRepository::purge(transaction, 200);
        return true;
    });
    EXPECT_EQ(purged, 1);
    std::optional<std::string> kept;
    store().read([&](Transaction& transaction) {
        kept = RequestReplyRepository::find(transaction, "new");
        EXPECT_FALSE(RequestReplyRepository::find(transaction, "old"));
        return true;
    });
    EXPECT_EQ(kept, "{}");
}

}  // namespace
}  // namespace server::testing
