#pragma once

// Installs device hooks that answer the test device's UID and translate through the loaded string
// table, so that texts the record builds (the guest's name) follow the language in use.
void installLocalizedDeviceHooks();
