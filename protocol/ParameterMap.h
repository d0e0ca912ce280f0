#pragma once

#include <map>
#include <string>

namespace protocol {

// The string parameters of one request. Ordered so that the same parameters always encode to
// the same JSON text and therefore the same cipher text: tests and captured requests compare
// byte for byte, and no reader depends on the order.
using ParameterMap = std::map<std::string, std::string, std::less<>>;

}  // namespace protocol
