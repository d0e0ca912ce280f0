/*
 * Exercises a process-wide registry that lists owners by address and gives out a token for each
 * registration. A push lists an owner, a pop ends the entry together with its token, and
 * destroying the registry ends the tokens still out. Each test starts from a fresh registry,
 * because the fixture destroys the old one. The last test runs autoConnect against a scripted HTTP
 * server to see when a request goes out.
 */
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "net/ConnectionKeeper.h"
#include "net/ServerConnecting.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

class ServerConnectingTest : public ::testing::Test {
protected:
    // The start hook is static and may hold a lambda that refers to a local of the finished test,
    // so it is cleared together with the registry.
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
    // The second push of a added no entry, and the second pop of b found nothing to remove.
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

TEST_F(ServerConnectingTest, ATokenLivesFromItsPushToItsPop) {
    int screen = 0;
    ServerConnecting* registry = ServerConnecting::getInstance();
    EXPECT_FALSE(ServerConnecting::alive(registry->token(&screen))) << "not listed yet";
    const ServerConnecting::Token pushed = registry->push(&screen);
    EXPECT_TRUE(ServerConnecting::alive(pushed));
    // Equal locked pointers mean that both tokens share one registration, so a token taken before
    // a repeated push stays valid.
    EXPECT_EQ(registry->push(&screen).lock(), pushed.lock())
        << "a repeated push keeps the registration";
    registry->pop(&screen);
    EXPECT_FALSE(ServerConnecting::alive(pushed));
}

struct Screen {
    int level = 0;
};

TEST_F(ServerConnectingTest, AScreenBornAtAFreedScreensAddressDoesNotReviveItsToken) {
    // Building both screens in one buffer forces the address reuse that the heap gives only by
    // chance; alignas makes the raw bytes fit for placement new.
    alignas(Screen) unsigned char memory[sizeof(Screen)];
    ServerConnecting* registry = ServerConnecting::getInstance();

    Screen* first = new (memory) Screen{};
    const ServerConnecting::Token firstToken = registry->push(first);
    registry->pop(first);
    first->~Screen();

    Screen* second = new (memory) Screen{};
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    const ServerConnecting::Token secondToken = registry->push(second);
    EXPECT_TRUE(registry->exist(first)) << "the address alone cannot tell them apart";
    EXPECT_FALSE(ServerConnecting::alive(firstToken));
    EXPECT_TRUE(ServerConnecting::alive(secondToken));
    registry->pop(second);
    second->~Screen();
}

TEST_F(ServerConnectingTest, DestroyingTheRegistryEndsEveryToken) {
    int screen = 0;
    const ServerConnecting::Token token = ServerConnecting::getInstance()->push(&screen);
    ServerConnecting::destroyInstance();
    EXPECT_FALSE(ServerConnecting::alive(token));
}

TEST_F(ServerConnectingTest, AutoConnectAsksTheKeeperForNewsUnlessItsRequestIsOut) {
    engine::testing::Harness harness;
    TemporaryPlayerStore disk;
    ScriptedServer server(harness.http());
    ServerConnecting* registry = ServerConnecting::getInstance();
    registry->autoConnect();
    ASSERT_EQ(harness.http().requests().size(), 1u);
    EXPECT_EQ(server.request(0).endpoint, "loadOtherInfo");
    registry->autoConnect();
    EXPECT_EQ(harness.http().requests().size(), 1u);
    server.answer(0, R"({"status":"ok"})");
    // The answer reaches its callback in a frame, so one runs before the registry is asked again.
    harness.stepFrames(1);
    registry->autoConnect();
    EXPECT_EQ(harness.http().requests().size(), 2u);
    server.fail(1);
    harness.stepFrames(1);
}

}  // namespace
