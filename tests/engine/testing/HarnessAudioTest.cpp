/*
 * Checks that a harness installs a recording audio service for its own lifetime and that a later
 * harness does not inherit its record.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/testing/Harness.h"

namespace engine::testing {
namespace {

TEST(HarnessAudioTest, RecordsTheAudioCallsOfTheTestAndUninstallsAfterIt) {
    {
        // The inner scope destroys this harness before the check that no service is left.
        Harness harness;
        ASSERT_TRUE(AudioService::hasCurrent());
        AudioService::current().playEffect("click.mp3", false, 1.0f, 0.0f, 1.0f);
        EXPECT_EQ(harness.audio().playedEffects(), std::vector<std::string>{"click.mp3"});
    }
    EXPECT_FALSE(AudioService::hasCurrent());
    Harness next;
    EXPECT_TRUE(next.audio().calls().empty()) << "every harness starts with an empty record";
}

}  // namespace
}  // namespace engine::testing
