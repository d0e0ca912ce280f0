#pragma once

#include <string>

namespace engine {

// What the keyboard types while text input is on: committed text (UTF-8, perhaps several
// characters from an input method), or an editing key.
struct TextInput {
    enum class Kind { Text, Backspace, Return };

    Kind kind = Kind::Text;
    std::string text;
};

}  // namespace engine
