#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

// The program that shows the sign-in page: started from an argument vector (never through a
// shell, so no text of the URL is interpreted), watched through a pidfd and reaped once.
class BrowserProcess {
public:
    // Starts `argv` (argv[0] looked up in PATH); nothing when it cannot start.
    static std::optional<BrowserProcess> launch(const std::vector<std::string>& argv);

    BrowserProcess(BrowserProcess&& other) noexcept;
    BrowserProcess& operator=(BrowserProcess&&) = delete;
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;
    // Reaps the process if it has ended; a browser still running is left to the person using it.
    ~BrowserProcess();

    // Readable once the process has ended; -1 after it was reaped.
    int exitDescriptor() const { return exitDescriptor_; }
    // The exit status (128 + signal for a killed process) once it has ended, reaping it.
    std::optional<int> reap();

private:
    BrowserProcess(pid_t pid, int exitDescriptor) : pid_(pid), exitDescriptor_(exitDescriptor) {}

    pid_t pid_ = -1;
    int exitDescriptor_ = -1;
};

}  // namespace engine
