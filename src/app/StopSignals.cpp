#include "app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free, so that the handler may store it; atomic, since any thread may take the signal.
std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void noteSignal(int signal) {
    receivedSignal.store(signal);
}

}  // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = &noteSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: the I/O of the server, the HTTP client and the store goes on.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

bool StopSignals::requested() {
    return receivedSignal.load() != 0;
}

int StopSignals::exitStatus(int status) {
    const int signal = receivedSignal.load();
    return signal != 0 ? 128 + signal : status;
}
