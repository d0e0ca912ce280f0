/*
 * Checks the public avatar pictures over plain HTTP: what a valid path returns, which paths are
 * not found and when an address is limited. Each test starts its own server, so requests counted
 * in one do not affect another.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../../PngFile.h"
#include "../TestServer.h"
#include "server/services/avatars/AvatarPainter.h"

namespace server::testing {
namespace {

TEST(AvatarRoutesTest, PortraitsAreServedAsImmutablePictures) {
    TestServer server;
    httplib::Client client("127.0.0.1", server.port());
    // The part before the dash selects the portrait and the letters after it are drawn as
    // initials.
    const auto answer = client.Get("/avatars/p7-AB.png");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(answer->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
    // The bytes are compared whole, so painting the same key and initials must give the same file
    // each time.
    EXPECT_EQ(answer->body, AvatarPainter::paint("p7", "AB"));
    // Without a dash there are no initials, and the painter gets an empty text for them.
    const auto silhouette = client.Get("/avatars/d1000000000000001.png");
    ASSERT_TRUE(silhouette);
    EXPECT_EQ(silhouette->body, AvatarPainter::paint("d1000000000000001", ""));
    EXPECT_TRUE(PngFile::read(silhouette->body).has_value());
}

TEST(AvatarRoutesTest, PathsOutsideThePatternAreNotFound) {
    TestServer server;
    httplib::Client client("127.0.0.1", server.port());
    // In order: a capital in the key, three initials, small initials, another extension, no key, a
    // dash without initials, and a path that climbs out of the folder.
    for (const char* path :
         {"/avatars/P7.png", "/avatars/p7-ABC.png", "/avatars/p7-ab.png", "/avatars/p7.jpg",
          "/avatars/.png", "/avatars/p7-.png", "/avatars/../slots/handshake.do"}) {
        const auto answer = client.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
    }
}

// Portraits cost milliseconds of CPU and need no sign-in: they are limited per address like
// every other route.
TEST(AvatarRoutesTest, AnAddressOverItsRequestLimitIsTurnedAway) {
    TestServer server(ClientLimits{1, 0, 0, {}});  // bursts of 2
    std::vector<int> statuses;
    for (int request = 0; request < 3; ++request) {
        // Each request names another picture, so the third is refused for its address and not for
        // repeating a path.
        const auto answer = server.client().Get("/avatars/p" + std::to_string(request) + ".png");
        ASSERT_TRUE(answer);
        statuses.push_back(answer->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429}));
}

}  // namespace
}  // namespace server::testing
