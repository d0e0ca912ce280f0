/*
 * Checks file downloads against an HTTP server on the local machine: what is left in the target
 * folder, and on which thread the completions live. The server offers a picture, a redirect, an
 * error, a broken transfer and one that hangs. Completions arrive through a main-thread queue, so
 * a test has to drain it before it sees a result. Most checks compare the whole folder with the
 * expected files.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/director/MainThreadQueue.h"
#include "engine/network/CurlDownloader.h"
#include "tests/engine/network/LoopbackServer.h"
#include "tests/engine/network/ThreadProbe.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// At 70,000 bytes the picture is well above the limit of 1000 that one test sets.
const std::string kPicture(70'000, 'p');

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty string.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class CurlDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.routes().Get("/picture.png",
                             [](const httplib::Request&, httplib::Response& response) {
                                 response.set_content(kPicture, "image/png");
                             });
        server_.routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/picture.png");
        });
        server_.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        // Promises the whole picture, sends half of it and drops the connection.
        server_.routes().Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                kPicture.size(), "image/png",
                [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The provider is called again as long as promised bytes are missing. The
                    // first call sends 35,000 of 70,000; the second arrives with that offset, and
                    // returning false ends the connection.
                    if (offset > 0) {
                        return false;
                    }
                    sink.write(kPicture.data(), kPicture.size() / 2);
                    return true;
                });
        });
        server_.routes().Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                kPicture.size(), "image/png",
                [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset == 0) {
                        sink.write(kPicture.data(), 1000);
                        // Set on a server thread and polled by the test, hence atomic. By now the
                        // first 1000 bytes have been written, so the transfer is under way.
                        arrived_ = true;
                        return true;
                    }
                    server_.waitForRelease();
                    return false;
                });
        });
        // The routes are complete before the server starts to answer, so its threads never meet a
        // half-filled table.
        server_.start();
    }

    std::optional<bool> download(CurlDownloader& downloader, const std::string& path,
                                 const std::string& target) {
        // Stays empty until the completion has run, which tells a missing answer from a failed
        // download.
        std::optional<bool> outcome;
        downloader.download(server_.url(path), target, [&outcome](bool ok) { outcome = ok; });
        EXPECT_TRUE(drainUntil(queue_, [&] { return outcome.has_value(); }));
        return outcome;
    }

    // Every file of the folder, so that a stray temporary file shows.
    std::map<std::string, std::string> folderContents() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            files[entry.path().filename().string()] = contentsOf(entry.path().string());
        }
        return files;
    }

    // The downloaders are locals of the tests, so they are gone before the server and the queue
    // they use.
    LoopbackServer server_;
    MainThreadQueue queue_;
    TemporaryDirectory folder_;
    std::atomic<bool> arrived_ = false;
};

TEST_F(CurlDownloaderTest, AWholeDownloadEndsUpUnderTheTargetNameOnly) {
    CurlDownloader downloader(queue_);
    // The path answers with a redirect, so success also shows that the downloader follows it to
    // the picture.
    EXPECT_EQ(download(downloader, "/moved", folder_ / "a.png"), true);
    EXPECT_EQ(folderContents(), (std::map<std::string, std::string>{{"a.png", kPicture}}));
}

// The workers neither copy nor destroy a completion: what it captures is the main thread's.
TEST_F(CurlDownloaderTest, CompletionsAreCopiedAndDroppedOnTheMainThreadOnly) {
    auto log = std::make_shared<ThreadProbe::Log>();
    std::optional<bool> outcome;
    {
        CurlDownloader downloader(queue_);
        downloader.download(server_.url("/picture.png"), folder_ / "a.png",
                            [probe = ThreadProbe(log), &outcome](bool ok) { outcome = ok; });
        ASSERT_TRUE(drainUntil(queue_, [&] { return outcome.has_value(); }));
    }
    // Runs after the downloader has gone, so that anything left in the queue is dropped before the
    // log is read.
    queue_.drain();
    EXPECT_EQ(outcome, true);
    EXPECT_TRUE(log->onlyOn(std::this_thread::get_id()));
}

TEST_F(CurlDownloaderTest, AFailedDownloadLeavesNoFileAndKeepsAnOlderOne) {
    CurlDownloader downloader(queue_);
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the downloads begin.
    std::ofstream(folder_ / "old.png") << "old";
    CurlTransfer::Limits small = downloader.getLimits();
    small.maxBodyBytes = 1000;

    EXPECT_EQ(download(downloader, "/missing", folder_ / "a.png"), false);
    EXPECT_EQ(download(downloader, "/cut", folder_ / "b.png"), false);
    EXPECT_EQ(download(downloader, "/cut", folder_ / "old.png"), false);
    // The small limit is set only now, so the earlier failures come from the status 404 and the
    // cut connection.
    downloader.setLimits(small);
    EXPECT_EQ(download(downloader, "/picture.png", folder_ / "c.png"), false);
    EXPECT_EQ(download(downloader, "/picture.png", folder_ / "no-such-folder/d.png"), false);

    EXPECT_EQ(folderContents(), (std::map<std::string, std::string>{{"old.png", "old"}}));
}

TEST_F(CurlDownloaderTest, DownloadsOfOneTargetRunTogetherAndTheLastOneWins) {
    CurlDownloader downloader(queue_);
    int finished = 0;
    for (int copy = 0; copy < 3; ++copy) {
        // A success adds 1 and a failure 100, so the sum is exactly 3 only if all three succeed. A
        // failure ends the wait early and then shows up in the comparison.
        downloader.download(server_.url("/picture.png"), folder_ / "same.png",
                            [&finished](bool ok) { finished += ok ? 1 : 100; });
    }
    ASSERT_TRUE(drainUntil(queue_, [&] { return finished >= 3; }));
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(folderContents(), (std::map<std::string, std::string>{{"same.png", kPicture}}));
}

TEST_F(CurlDownloaderTest, ShuttingDownInterruptsADownloadWithoutAFileOrACompletion) {
    bool completed = false;
    {
        CurlDownloader downloader(queue_);
        downloader.download(server_.url("/hang"), folder_ / "a.png",
                            [&completed](bool) { completed = true; });
        // Waits until the server has begun to send, so that the end of the block interrupts a
        // running transfer.
        while (!arrived_) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // The server hangs until here, so the downloader's destructor had to return without its help.
    // The release lets the waiting handler finish.
    server_.release();
    // A completion that had been queued despite the shutdown would run now and set the flag.
    queue_.drain();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(folderContents().empty());
}

}  // namespace
}  // namespace engine
