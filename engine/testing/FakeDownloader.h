#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/network/Downloader.h"

namespace engine {
class MainThreadQueue;
}

namespace engine::testing {

// A Downloader for tests: keeps every download until the test finishes it with the file's
// bytes or a failure. Completions go through the main-thread queue, as the real one's do.
class FakeDownloader final : public Downloader {
public:
    struct CapturedDownload {
        std::string url;
        std::string targetPath;
        Completion completion;
    };

    // Completions are posted to `mainThread`; it must outlive every completion given.
    explicit FakeDownloader(MainThreadQueue& mainThread);

    void download(std::string url, std::string targetPath, Completion completion) override;

    // Every download started, in order; a download's index is its id.
    const std::vector<CapturedDownload>& downloads() const { return downloads_; }

    // Puts the whole file in place, then reports success at the next frame.
    void succeed(std::size_t id, std::string_view bytes);
    // Reports a failure at the next frame; no file is written.
    void fail(std::size_t id);

private:
    void finish(std::size_t id, bool succeeded);

    MainThreadQueue& mainThread_;
    std::vector<CapturedDownload> downloads_;
};

}  // namespace engine::testing
