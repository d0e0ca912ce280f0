#pragma once

#include <functional>

// How the transport shows and removes the network wait mask without knowing the UI: the UI
// installs the two functions at start-up. Without them (tools, tests) nothing is shown.
class NetworkMaskHooks {
public:
    using Hook = std::function<void()>;

    static void install(Hook show, Hook remove);
    static void showNetworkMask();
    static void removeNetworkMask();
};
