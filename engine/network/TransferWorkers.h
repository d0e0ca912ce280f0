#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "engine/network/CurlTransfer.h"

namespace engine {

// The worker threads of a libcurl backend, each with a transfer of its own. Shutting down
// cancels every running transfer and joins every thread, so no worker outlives its owner.
// Owned and driven by the main thread.
class TransferWorkers {
public:
    using Job = std::function<void(CurlTransfer&)>;

    TransferWorkers() = default;
    TransferWorkers(const TransferWorkers&) = delete;
    TransferWorkers& operator=(const TransferWorkers&) = delete;
    ~TransferWorkers() { shutDown(); }

    // Runs `job` on a new thread; finished threads are joined on the way. Ignored after
    // shutDown.
    void start(Job job);
    // Cancels the running transfers and waits for every thread to end.
    void shutDown();
    std::size_t threadCount() const { return workers_.size(); }

private:
    struct Worker {
        CurlTransfer transfer;
        std::atomic<bool> finished{false};
        std::thread thread;
    };

    void joinFinished();

    std::list<std::unique_ptr<Worker>> workers_;
    bool shutDown_ = false;
};

}  // namespace engine
