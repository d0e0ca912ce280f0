/*
 * Holds two process-wide callbacks and forwards each mask call to its own, doing nothing while
 * that one is empty; install replaces both together.
 */
#include "net/NetworkMaskHooks.h"

#include <utility>

namespace {

NetworkMaskHooks::Hook& showHook() {
    static NetworkMaskHooks::Hook hook;
    return hook;
}

NetworkMaskHooks::Hook& removeHook() {
    static NetworkMaskHooks::Hook hook;
    return hook;
}

}  // namespace

void NetworkMaskHooks::install(Hook show, Hook remove) {
    showHook() = std::move(show);
    removeHook() = std::move(remove);
}

void NetworkMaskHooks::showNetworkMask() {
    if (showHook()) {
        showHook()();
    }
}

void NetworkMaskHooks::removeNetworkMask() {
    if (removeHook()) {
        removeHook()();
    }
}
