#pragma once

#include <string>

#include "tests/support/files/TemporaryDirectory.h"

// An isolated local store for one test: a fresh writable directory (settings store, record
// file, caches) and a fixed device identifier. At the end the directory is removed and the
// store's singletons are dropped, so tests stay independent.
class TemporaryPlayerStore {
public:
    explicit TemporaryPlayerStore(std::string deviceUID = "test-device-0001");
    TemporaryPlayerStore(const TemporaryPlayerStore&) = delete;
    TemporaryPlayerStore& operator=(const TemporaryPlayerStore&) = delete;
    ~TemporaryPlayerStore();

    // The writable directory, ending in '/'.
    const std::string& directory() const { return directory_; }
    std::string recordFilePath() const { return directory_ + "InfoPlayer.plist"; }
    std::string settingsFilePath() const { return directory_ + "Settings.xml"; }

    // As a restart of the program: drops the record cache and the settings store without
    // saving anything; both load from disk again on their next use.
    void restart();
    // Installs the device identifier the store's digest is bound to.
    static void installDeviceUID(const std::string& deviceUID);

private:
    TemporaryDirectory folder_{"slots-store"};
    std::string directory_;
};
