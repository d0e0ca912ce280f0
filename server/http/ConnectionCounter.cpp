/*
 * Keeps a mutex-guarded count per address, raised by admit() and lowered by one release() for each
 * admitted connection.
 */
#include "server/http/ConnectionCounter.h"

namespace server {

ConnectionCounter::ConnectionCounter(int perAddress) : perAddress_(perAddress) {}

bool ConnectionCounter::admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    int& open = open_[address];
    if (open >= perAddress_) {
        // Looking the address up inserted a zero entry, so a limit of 0 must remove it again.
        if (open == 0) {
            open_.erase(address);
        }
        return false;
    }
    ++open;
    return true;
}

void ConnectionCounter::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto found = open_.find(address);
    if (found != open_.end() && --found->second <= 0) {
        open_.erase(found);
    }
}

}  // namespace server
