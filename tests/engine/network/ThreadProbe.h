#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Rides in a completion's captures and notes the thread of every copy, move and destruction of
// it, which stand for the retains and releases of the nodes a real completion captures.
class ThreadProbe {
public:
    struct Log {
        std::mutex mutex;
        std::vector<std::thread::id> threads;

        // True when every copy, move and destruction so far ran on `expected`.
        bool onlyOn(std::thread::id expected) {
            const std::lock_guard lock(mutex);
            for (const std::thread::id id : threads) {
                if (id != expected) {
                    return false;
                }
            }
            return true;
        }
    };

    explicit ThreadProbe(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    ThreadProbe(const ThreadProbe& other) : log_(other.log_) { note(); }
    ThreadProbe(ThreadProbe&& other) noexcept : log_(other.log_) { note(); }
    ThreadProbe& operator=(const ThreadProbe&) = delete;
    ThreadProbe& operator=(ThreadProbe&&) = delete;
    ~ThreadProbe() { note(); }

private:
    void note() const {
        const std::lock_guard lock(log_->mutex);
        log_->threads.push_back(std::this_thread::get_id());
    }

    std::shared_ptr<Log> log_;
};

}  // namespace engine
