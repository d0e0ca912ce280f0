/*
 * Collects downloads without performing them, then finishes one by its index when the test says
 * so, through the main-thread queue.
 */
#include "engine/testing/FakeDownloader.h"

#include <utility>

#include "engine/base/Assert.h"
#include "engine/director/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"

namespace engine::testing {

FakeDownloader::FakeDownloader(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

void FakeDownloader::download(std::string url, std::string targetPath, Completion completion) {
    downloads_.push_back({std::move(url), std::move(targetPath), std::move(completion)});
}

void FakeDownloader::succeed(std::size_t id, std::string_view bytes) {
    ENGINE_ASSERT(id < downloads_.size());
    // The write comes before the report, so the completion finds the file in place. If the write
    // fails, the completion hears false.
    finish(id, FileUtils::getInstance()->writeStringToFile(bytes, downloads_[id].targetPath));
}

void FakeDownloader::fail(std::size_t id) {
    ENGINE_ASSERT(id < downloads_.size());
    finish(id, false);
}

void FakeDownloader::finish(std::size_t id, bool succeeded) {
    // Copied, not moved, so the captured entry stays intact and finishing the same id again posts
    // its completion again.
    Completion completion = downloads_[id].completion;
    if (completion) {
        mainThread_.post(
            [completion = std::move(completion), succeeded] { completion(succeeded); });
    }
}

}  // namespace engine::testing
