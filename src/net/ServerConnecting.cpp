#include "net/ServerConnecting.h"

#include <algorithm>
#include <memory>
#include <utility>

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
        instance->startConnectionKeeper();
    }
    return instance.get();
}

void ServerConnecting::destroyInstance() {
    instanceSlot().reset();
}

void ServerConnecting::setKeeperStart(KeeperStart start) {
    keeperStart() = std::move(start);
}

void ServerConnecting::push(const void* owner) {
    if (!exist(owner)) {
        owners_.push_back(owner);
    }
}

void ServerConnecting::pop(const void* owner) {
    const auto entry = std::find(owners_.begin(), owners_.end(), owner);
    if (entry != owners_.end()) {
        owners_.erase(entry);
    }
}

bool ServerConnecting::exist(const void* owner) const {
    return std::find(owners_.begin(), owners_.end(), owner) != owners_.end();
}

// The connection keeper (the "loadOtherInfo" loop) lives as long as the registry.
void ServerConnecting::startConnectionKeeper() {
    if (keeperStart()) {
        keeperStart()(*this);
    }
}
