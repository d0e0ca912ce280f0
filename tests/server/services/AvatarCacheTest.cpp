/*
 * Checks that the portrait cache gives the same bytes as the painter, keeps one entry for seeds
 * that share a colour and initials, and stays within its capacity.
 */
#include <string>

#include <gtest/gtest.h>

#include "server/services/avatars/AvatarCache.h"
#include "server/services/avatars/AvatarPainter.h"

namespace server {
namespace {

// Two seeds of the same colour, found once: a portrait depends only on colour and initials.
std::pair<std::string, std::string> seedsOfOneColour() {
    const int colour = AvatarPainter::colourIndexOf("p1");
    // Has no upper bound: the search ends at the first later seed that shares the colour of p1.
    for (int number = 2;; ++number) {
        const std::string seed = "p" + std::to_string(number);
        if (AvatarPainter::colourIndexOf(seed) == colour) {
            return {"p1", seed};
        }
    }
}

TEST(AvatarCacheTest, GivesThePaintersPicturesAndDrawsEachColourAndInitialsOnce) {
    AvatarCache cache(8);
    EXPECT_EQ(cache.picture("p7", "AB"), AvatarPainter::paint("p7", "AB"));
    EXPECT_EQ(cache.picture("p7", "AB"), AvatarPainter::paint("p7", "AB"));
    EXPECT_EQ(cache.size(), 1u);
    const auto [first, second] = seedsOfOneColour();
    EXPECT_EQ(cache.picture(first, "AB"), cache.picture(second, "AB"));
    EXPECT_EQ(cache.picture(second, "AB"), AvatarPainter::paint(second, "AB"));
    // The count of 2 also relies on p7 having another colour than p1.
    EXPECT_EQ(cache.size(), 2u) << "p7, and one entry for both seeds of one colour";
}

TEST(AvatarCacheTest, KeepsAtMostItsCapacityDroppingTheLeastRecentlyUsed) {
    constexpr std::size_t kCapacity = 3;
    AvatarCache cache(kCapacity);
    const std::string kept = cache.picture("p1", "AA");
    for (const char* initials : {"BB", "CC", "DD", "EE", "FF"}) {
        cache.picture("p1", initials);
        cache.picture("p1", "AA");  // used again each time, so it stays
        // With room for three, AA, BB and CC fit; DD then pushes out BB, because AA was read again
        // after CC was added.
        EXPECT_LE(cache.size(), kCapacity);
    }
    EXPECT_EQ(cache.size(), kCapacity);
    EXPECT_EQ(cache.picture("p1", "AA"), kept);
}

}  // namespace
}  // namespace server
