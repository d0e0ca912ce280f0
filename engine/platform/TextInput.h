#pragma once

#include <string>

namespace engine {

// What the keyboard types while text input is on: committed text (UTF-8, perhaps several
// characters from an input method), an editing key, or the input method's composition in
// progress (the whole uncommitted text, empty when it was cancelled or committed).
struct TextInput {
    enum class Kind { Text, Backspace, Return, Composition };

    Kind kind = Kind::Text;
    std::string text;
};

}  // namespace engine
