#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Counts the open connections of every peer address, so that one address cannot take every
// socket the server may hold. Shared by the accepting and the closing threads.
class ConnectionCounter {
public:
    explicit ConnectionCounter(int perAddress);

    // Counts one more connection of `address`; false, counting nothing, when it holds its share.
    bool admit(const std::string& address);
    // Forgets one connection that admit() counted.
    void release(const std::string& address);

private:
    const int perAddress_;
    std::mutex mutex_;
    std::unordered_map<std::string, int> open_;
};

}  // namespace server
