#pragma once

#include "engine/network/CompletionTickets.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/Downloader.h"
#include "engine/network/TransferWorkers.h"

namespace engine {

class MainThreadQueue;

// The libcurl Downloader: every download on a worker thread of its own, streamed into a
// PartialFile next to the target. Redirects are followed (picture services use them).
class CurlDownloader final : public Downloader {
public:
    static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

    // Completions are posted to `mainThread`, which must outlive the downloader.
    explicit CurlDownloader(MainThreadQueue& mainThread);
    // Cancels the running downloads (their partial files are removed) and joins the workers;
    // no completion runs afterwards.
    ~CurlDownloader() override;

    void download(std::string url, std::string targetPath, Completion completion) override;

    // Applies to downloads started afterwards.
    void setLimits(const CurlTransfer::Limits& limits) { limits_ = limits; }
    const CurlTransfer::Limits& getLimits() const { return limits_; }

private:
    static CurlTransfer::Limits defaultLimits();
    // True when the whole body of a 2xx answer is in place under `targetPath`.
    static bool fetch(CurlTransfer& transfer, const std::string& url, const std::string& targetPath,
                      const CurlTransfer::Limits& limits);

    CurlTransfer::Limits limits_ = defaultLimits();
    // The completions of the downloads out; workers carry their tickets only.
    CompletionTickets<Completion> completions_;
    TransferWorkers workers_;
};

}  // namespace engine
