#pragma once

// Connects the device services at start-up, before anything reads the player record: the
// desktop answers the companion class LumoUtils, and the record (which cannot see the device
// layer) gets the device identifier, the string table and the language test through
// DeviceHooks; the transport's masked requests show the wait mask (NetworkMask).
class DeviceServices {
public:
    DeviceServices() = delete;

    static void install();
};
