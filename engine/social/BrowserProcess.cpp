/*
 * Starts a child process and ties its pid to a pidfd, so its end can be polled for beside sockets.
 * Moving hands both over and clears the source, so one object reaps and closes.
 */
#include "engine/social/BrowserProcess.h"

#include <csignal>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

std::optional<BrowserProcess> BrowserProcess::launch(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return std::nullopt;
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        // These pointers borrow the strings in argv, which must outlive the spawn call.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, arguments.front(), nullptr, nullptr, arguments.data(), environ) != 0) {
        return std::nullopt;
    }
    const int exitDescriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // Without a pidfd the exit could not be watched, so the child is stopped and reaped rather
    // than left running unobserved.
    if (exitDescriptor < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return BrowserProcess(pid, exitDescriptor);
}

BrowserProcess::BrowserProcess(BrowserProcess&& other) noexcept
    : pid_(other.pid_), exitDescriptor_(other.exitDescriptor_) {
    other.pid_ = -1;
    other.exitDescriptor_ = -1;
}

BrowserProcess::~BrowserProcess() {
    if (pid_ > 0) {
        waitpid(pid_, nullptr, WNOHANG);
    }
    if (exitDescriptor_ >= 0) {
        close(exitDescriptor_);
    }
}

std::optional<int> BrowserProcess::reap() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) {
        return std::nullopt;
    }
    // A reaped pid may be reused by the system, so it is forgotten at once.
    pid_ = -1;
    close(exitDescriptor_);
    exitDescriptor_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace engine
