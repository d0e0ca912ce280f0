#include <vector>

#include <gtest/gtest.h>

#include "net/ServerConnecting.h"

namespace {

class ServerConnectingTest : public ::testing::Test {
protected:
    void TearDown() override {
        ServerConnecting::destroyInstance();
        ServerConnecting::setKeeperStart(nullptr);
    }
};

TEST_F(ServerConnectingTest, KeepsOneOrderedEntryPerOwner) {
    int a = 0;
    int b = 0;
    int c = 0;
    ServerConnecting* registry = ServerConnecting::getInstance();
    registry->push(&a);
    registry->push(&b);
    registry->push(&a);
    registry->push(&c);
    registry->pop(&b);
    registry->pop(&b);
    EXPECT_EQ(registry->owners(), (std::vector<const void*>{&a, &c}));
    EXPECT_TRUE(registry->exist(&c));
    EXPECT_FALSE(registry->exist(&b));
}

TEST_F(ServerConnectingTest, CreatingTheRegistryStartsTheConnectionKeeperOnce) {
    int starts = 0;
    ServerConnecting::setKeeperStart([&starts](ServerConnecting&) { ++starts; });
    ServerConnecting* registry = ServerConnecting::getInstance();
    EXPECT_EQ(ServerConnecting::getInstance(), registry);
    EXPECT_EQ(starts, 1);
}

}  // namespace
