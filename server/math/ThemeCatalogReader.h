#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/math/ThemeCatalog.h"

namespace server {

// Reads and checks the theme file: every member present with its type, numbers in range, reel
// strips whose scatters and bonus symbols stand at least three apart (so a window holds at most
// one of each per reel), a paytable whose 2-of-a-kind pays are exactly those of the symbols the
// client animates for 2 of a kind, and a bonus ring on which every item returns the same.
class ThemeCatalogReader {
public:
    static std::optional<ThemeCatalog> read(std::string_view json, std::string& error);
};

}  // namespace server
