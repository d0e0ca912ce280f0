#pragma once

#include <optional>
#include <string_view>

#include <rapidjson/document.h>

#include "net/AnswerObject.h"

// A decrypted server answer parsed once, for reading its members through AnswerObject.
class AnswerDocument {
public:
    explicit AnswerDocument(std::string_view json);
    AnswerDocument(const AnswerDocument&) = delete;
    AnswerDocument& operator=(const AnswerDocument&) = delete;

    // The root object; nothing when the text is not a JSON object.
    std::optional<AnswerObject> root() const;

private:
    rapidjson::Document document_;
};
