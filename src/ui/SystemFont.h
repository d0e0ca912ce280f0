#pragma once

#include <string>

#include "ui/SystemFontWeight.h"

// The family names of the system font by weight, which the engine's labels map to the fonts
// installed on the device.
class SystemFont {
public:
    SystemFont() = delete;

    // "PingFangSC-" followed by the weight's name ("PingFangSC-Medium"); `flag` changes nothing.
    static std::string getSystemFont(bool flag, SystemFontWeight weight);
};
