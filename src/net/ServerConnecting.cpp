/*
 * Keeps the list of live owners as shared registrations and hands out weak tokens, so erasing an
 * entry is what lets its token expire. Lookups go through find(), a linear search by address. The
 * first getInstance() also runs the installed keeper start, so setKeeperStart() has to come before
 * it to have an effect on that registry.
 */
#include "net/ServerConnecting.h"

#include <algorithm>
#include <utility>

#include "net/ConnectionKeeper.h"

namespace {

std::unique_ptr<ServerConnecting>& instanceSlot() {
    static std::unique_ptr<ServerConnecting> instance;
    return instance;
}

ServerConnecting::KeeperStart& keeperStart() {
    static ServerConnecting::KeeperStart start;
    return start;
}

}  // namespace

ServerConnecting* ServerConnecting::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new ServerConnecting());
        // The slot is filled before this call, so a keeper start that calls getInstance() gets
        // this registry and does not build a second one.
        instance->startConnectionKeeper();
    }
    return instance.get();
}

void ServerConnecting::destroyInstance() {
    // The next getInstance() builds an empty registry and runs the keeper start again.
    instanceSlot().reset();
}

void ServerConnecting::setKeeperStart(KeeperStart start) {
    keeperStart() = std::move(start);
}

ServerConnecting::Token ServerConnecting::push(const void* owner) {
    const auto listed = find(owner);
    if (listed != registrations_.end()) {
        // A repeated push shares the first registration, so a single pop ends it however many
        // pushes came before.
        return *listed;
    }
    registrations_.push_back(std::make_shared<const Registration>(Registration{owner}));
    return registrations_.back();
}

void ServerConnecting::pop(const void* owner) {
    const auto listed = find(owner);
    if (listed != registrations_.end()) {
        registrations_.erase(listed);
    }
}

bool ServerConnecting::exist(const void* owner) const {
    return find(owner) != registrations_.end();
}

ServerConnecting::Token ServerConnecting::token(const void* owner) const {
    const auto listed = find(owner);
    return listed != registrations_.end() ? Token(*listed) : Token();
}

std::vector<const void*> ServerConnecting::owners() const {
    std::vector<const void*> listed;
    listed.reserve(registrations_.size());
    for (const auto& registration : registrations_) {
        listed.push_back(registration->owner);
    }
    return listed;
}

void ServerConnecting::autoConnect() {
    ConnectionKeeper::getInstance()->autoConnect();
}

// The connection keeper (the "loadOtherInfo" loop) lives as long as the registry.
void ServerConnecting::startConnectionKeeper() {
    // Calling an empty std::function would throw, so without an installed start the registry works
    // alone.
    if (keeperStart()) {
        keeperStart()(*this);
    }
}

std::vector<std::shared_ptr<const ServerConnecting::Registration>>::const_iterator
ServerConnecting::find(const void* owner) const {
    return std::find_if(registrations_.begin(), registrations_.end(),
                        [owner](const std::shared_ptr<const Registration>& entry) {
                            return entry->owner == owner;
                        });
}
