#include "net/AnswerDocument.h"

AnswerDocument::AnswerDocument(std::string_view json) {
    if (!json.empty()) {
        document_.Parse(json.data(), json.size());
    }
}

std::optional<AnswerObject> AnswerDocument::root() const {
    if (document_.HasParseError() || !document_.IsObject()) {
        return std::nullopt;
    }
    return AnswerObject(document_);
}
