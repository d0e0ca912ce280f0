#pragma once

#include <string_view>

namespace server {

// The text of content/themes.json as it was when this program was built (a generated source).
std::string_view embeddedThemesJson();

}  // namespace server
