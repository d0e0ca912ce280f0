/*
 * Shows that downloads started through the process-wide Downloader stay pending over any frames
 * stepped, until the test settles them by index on the harness's fake.
 */
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/network/Downloader.h"
#include "engine/testing/FakeDownloader.h"
#include "engine/testing/Harness.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine::testing {
namespace {

TEST(FakeDownloaderTest, TheHarnessInstallsOneThatFinishesDownloadsOnlyWhenTheTestSays) {
    TemporaryDirectory folder;
    Harness harness;
    ASSERT_EQ(&Downloader::current(), &harness.downloader());

    std::vector<bool> outcomes;
    const auto record = [&outcomes](bool ok) { outcomes.push_back(ok); };
    Downloader::current().download("http://pictures/a", folder / "a.png", record);
    Downloader::current().download("http://pictures/b", folder / "b.png", record);
    harness.stepFrames(3);
    EXPECT_TRUE(outcomes.empty());

    // Settled in reverse order of starting, so the outcomes read false, then true: callbacks
    // follow the test's order, not the order of the downloads.
    harness.downloader().fail(1);
    harness.downloader().succeed(0, "picture");
    harness.stepFrames(1);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    // The seven bytes are the text "picture"; the failed download leaves no file behind.
    EXPECT_EQ(std::filesystem::file_size(folder / "a.png"), 7u);
    EXPECT_FALSE(std::filesystem::exists(folder / "b.png"));
    EXPECT_EQ(harness.downloader().downloads()[1].url, "http://pictures/b");
}

}  // namespace
}  // namespace engine::testing
