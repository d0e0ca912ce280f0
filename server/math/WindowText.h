#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/math/Window.h"

namespace server {

// A window as the spin records and forced spins keep it: the 15 symbols comma-separated, row
// by row from the top.
class WindowText {
public:
    WindowText() = delete;

    static std::string format(const Window& window);
    // Exactly 15 symbols, each from 0 to `elementCount` - 1; nothing for anything else.
    static std::optional<Window> parse(std::string_view text, int elementCount);
};

}  // namespace server
