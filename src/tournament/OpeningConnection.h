#pragma once

#include "ui/ScreenConnection.h"

// The line of the screens that a static `load` opens before any of their nodes exists (the
// tournament list, the rank board): one connection for the process, registered on demand
// (again after the registry was reset). Its answers always arrive, since no screen of its own
// can go away. Main thread only.
class OpeningConnection {
public:
    OpeningConnection() = delete;

    static ScreenConnection& get();
};
