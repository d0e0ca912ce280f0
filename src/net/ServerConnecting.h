#pragma once

#include <functional>
#include <vector>

// The registry of the screen objects that are alive. A screen pushes itself when it enters and
// pops itself when it leaves; every request completion that touches its owner first asks
// `exist(owner)`, since the owner may have gone before the answer came. Main thread only.
class ServerConnecting {
public:
    using KeeperStart = std::function<void(ServerConnecting& registry)>;

    // The registry, created on first use; creating it starts the connection keeper.
    static ServerConnecting* getInstance();
    static void destroyInstance();
    // What starting the connection keeper runs (installed by the keeper itself at start-up).
    static void setKeeperStart(KeeperStart start);

    // Appends `owner` unless it is listed already.
    void push(const void* owner);
    // Removes `owner` when it is listed; the others keep their order.
    void pop(const void* owner);
    bool exist(const void* owner) const;
    const std::vector<const void*>& owners() const { return owners_; }

private:
    ServerConnecting() = default;

    void startConnectionKeeper();

    // Not owned: the screens own themselves through the scene graph.
    std::vector<const void*> owners_;
};
