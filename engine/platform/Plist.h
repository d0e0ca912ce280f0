#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

// XML property lists (Apple's format, version 1.0). Reads dictionaries, arrays, strings,
// integers, reals and booleans as their Value types, and <date> and <data> as their text (the
// date as written, the data as its Base64 without whitespace), so that files from other tools
// load. Null values have no plist form and are left out when writing; XML cannot carry a NUL
// character, so a string is written up to its first one.
class Plist {
public:
    // The root value, or nullopt when the bytes are not a well-formed property list.
    static std::optional<Value> parse(std::string_view bytes);
    // UTF-8 XML with the declaration, Apple's DOCTYPE and <plist version="1.0">.
    static std::string serialize(const Value& root);
    static std::string serialize(const ValueMap& root);
};

}  // namespace engine
