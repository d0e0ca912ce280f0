/*
 * Parses a JSON answer and steps down through optional objects to one text value; a missing level
 * gives an empty optional, so a caller needs to test only the final result.
 */
#include "account/SocialProfileReader.h"

#include "net/AnswerDocument.h"

std::optional<std::string> SocialProfileReader::name(const std::string& json) {
    const AnswerDocument document(json);
    const std::optional<AnswerObject> root = document.root();
    return root ? root->text("name") : std::nullopt;
}

std::optional<std::string> SocialProfileReader::pictureUrl(const std::string& json) {
    const AnswerDocument document(json);
    const std::optional<AnswerObject> root = document.root();
    const std::optional<AnswerObject> data = root ? root->object("data") : std::nullopt;
    return data ? data->text("url") : std::nullopt;
}
