#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <rapidjson/document.h>

#include "net/AnswerObject.h"

// A decrypted server answer parsed once, for reading its members through AnswerObject. The
// parse is iterative and refuses nesting beyond kMaxDepth, so that no answer, however deep, can
// exhaust the stack of the parse or of a reader walking it: such an answer has no root.
class AnswerDocument {
public:
    // Objects and arrays nested in each other, the root counted; real answers stay below 8.
    static constexpr std::size_t kMaxDepth = 64;

    explicit AnswerDocument(std::string_view json);
    AnswerDocument(const AnswerDocument&) = delete;
    AnswerDocument& operator=(const AnswerDocument&) = delete;

    // The root object; nothing when the text is not a JSON object or nests too deeply.
    std::optional<AnswerObject> root() const;

private:
    rapidjson::Document document_;
    bool parsed_ = false;
};
