/*
 * Prints a Value as readable nested text by recursing through vectors and maps. GoogleTest finds
 * the function by argument-dependent lookup, so it has to stay in the namespace of Value.
 */
#pragma once

#include <ostream>

#include "engine/base/Value.h"

namespace engine {

// Lets GoogleTest show a Value in failure messages instead of its bytes.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
inline void PrintTo(const Value& value, std::ostream* out) {
    switch (value.getType()) {
        // A null converts to empty text, which would show as nothing in a message.
        case Value::Type::Null:
            *out << "null";
            break;
        // Quotes tell the text "1" from the integer 1.
        case Value::Type::String:
            *out << '"' << value.asString() << '"';
            break;
        case Value::Type::Vector: {
            *out << '[';
            // A separator follows every element, the last included: the integers 1 and 2 print as
            // [1, 2, ].
            for (const auto& element : value.asValueVector()) {
                PrintTo(element, out);
                *out << ", ";
            }
            *out << ']';
            break;
        }
        case Value::Type::Map: {
            *out << '{';
            for (const auto& [key, element] : value.asValueMap()) {
                *out << '"' << key << "\": ";
                PrintTo(element, out);
                *out << ", ";
            }
            *out << '}';
            break;
        }
        default:
            *out << value.asString();
    }
}

}  // namespace engine
