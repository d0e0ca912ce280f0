#pragma once

#include <functional>
#include <memory>
#include <vector>

// The registry of the screen objects that are alive. A screen pushes itself when it enters and
// pops itself when it leaves; every request completion that touches its owner first asks
// whether the owner is still there, since it may have gone before the answer came. An address
// alone cannot tell: a screen freed while its request is out and a new one allocated at the
// same address would take the old answer. So each registration has a token that dies with its
// pop, and a completion keeps the token of the push it was sent under. Main thread only.
class ServerConnecting {
    struct Registration {
        const void* owner;
    };

public:
    using KeeperStart = std::function<void(ServerConnecting& registry)>;
    // One registration of one owner: alive from its push until its pop or the registry's end.
    using Token = std::weak_ptr<const Registration>;

    // The registry, created on first use; creating it starts the connection keeper.
    static ServerConnecting* getInstance();
    static void destroyInstance();
    // What starting the connection keeper runs (installed by the keeper itself at start-up).
    static void setKeeperStart(KeeperStart start);

    // Appends `owner` unless it is listed already; returns its registration's token.
    Token push(const void* owner);
    // Removes `owner` when it is listed, ending its token; the others keep their order.
    void pop(const void* owner);
    bool exist(const void* owner) const;
    // The token of `owner`'s current registration; a dead one when it is not listed.
    Token token(const void* owner) const;
    // Whether the registration `token` names is still listed. Asks no registry, so a completion
    // running after destroyInstance() does not create one.
    static bool alive(const Token& token) { return !token.expired(); }
    std::vector<const void*> owners() const;

    // Asks the server for news now ("loadOtherInfo", see ConnectionKeeper), unless the keeper's
    // request is in flight.
    void autoConnect();

private:
    ServerConnecting() = default;

    void startConnectionKeeper();
    std::vector<std::shared_ptr<const Registration>>::const_iterator find(const void* owner) const;

    // In push order. The owners are not owned: the screens own themselves through the scene
    // graph.
    std::vector<std::shared_ptr<const Registration>> registrations_;
};
