#pragma once

#include <string_view>

namespace protocol::testing {

// A pass of the production length used only by these tests; the known-answer vectors were
// computed with it by openssl (key = the pass followed by 13 zero bytes).
inline constexpr std::string_view kTestPass = "Test-Pass-19-Chars!";

}  // namespace protocol::testing
