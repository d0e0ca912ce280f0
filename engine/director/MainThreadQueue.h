#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Closures posted by worker threads (HTTP answers, downloads) and run on the main thread at the
// start of the next frame. This is the engine's only lock.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // Callable from any thread.
    void post(Task task);
    // Runs every task posted before the call, in posting order; tasks posted while draining wait
    // for the next drain. Main thread only.
    void drain();
    // Drops every pending task without running it.
    void clear();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
