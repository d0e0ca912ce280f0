#pragma once

#include <cstdint>
#include <string_view>

// The player's sound and music switches and the time of the first start: fields of the
// "Player" group of the local store. The switches read as on unless "0" is stored, so a fresh
// installation plays sound. Main thread only.
class DeviceSettings {
public:
    // Storage keys; part of the store's format.
    static constexpr std::string_view kSoundKey = "E98467C8-F443-4898-B423-1052238A3424";
    static constexpr std::string_view kMusicKey = "CEB169DD-C1EE-413C-8478-A4A7C6B7FB7D";
    static constexpr std::string_view kInstallTimeKey = "A12FDF14-EED6-4B53-BA88-0C4D4664FE6B";
    // An installation counts as established once this much older.
    static constexpr std::int64_t kEstablishedAfterSeconds = 28'800;

    DeviceSettings() = delete;

    static bool getSoundAvailable();
    // Stores the switch only (the caller also switches AudioEngine); false when the store could
    // not be written.
    static bool setSoundAvailable(bool on);
    static bool getMusicAvailable();
    static bool setMusicAvailable(bool on);

    // With an installation time stored: whether the Unix clock is more than
    // kEstablishedAfterSeconds past it. Without one (or with an unreadable one): stores the
    // current time and returns false.
    static bool appInstalledRegist();
};
