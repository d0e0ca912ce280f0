#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "engine/network/CurlTransfer.h"

namespace engine {

class MainThreadQueue;

// The worker threads of a libcurl backend, each with a transfer of its own, and their way back
// to the main thread. Shutting down cancels every running transfer and joins every thread, so no
// worker outlives its owner, and drops the results still waiting in the main-thread queue.
// Owned and driven by the main thread.
class TransferWorkers {
public:
    using Job = std::function<void(CurlTransfer&)>;

    // Results are posted to `mainThread`, which must outlive the workers.
    explicit TransferWorkers(MainThreadQueue& mainThread) : mainThread_(mainThread) {}
    TransferWorkers(const TransferWorkers&) = delete;
    TransferWorkers& operator=(const TransferWorkers&) = delete;
    ~TransferWorkers() { shutDown(); }

    // Runs `job` on a new thread; finished threads are joined on the way. Ignored after
    // shutDown.
    void start(Job job);
    // Called by a job: runs `task` on the main thread unless shutDown comes first.
    void post(std::function<void()> task) const;
    // Cancels the running transfers and waits for every thread to end.
    void shutDown();

private:
    struct Worker {
        CurlTransfer transfer;
        std::atomic<bool> finished{false};
        std::thread thread;
    };

    void joinFinished();

    MainThreadQueue& mainThread_;
    std::list<std::unique_ptr<Worker>> workers_;
    // Read and written on the main thread only; workers merely copy the pointer.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
