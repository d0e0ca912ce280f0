#pragma once

#include <optional>
#include <string>

// Reads the social network's Graph answers the login scene uses: the account's display name
// (the "me" answer's "name") and the picture's address (the picture answer's "data"."url").
class SocialProfileReader {
public:
    SocialProfileReader() = delete;

    // The "name" of a JSON object, or nothing when the text is no object or has no text "name".
    static std::optional<std::string> name(const std::string& json);
    // The "url" of the object "data" of a JSON object, or nothing.
    static std::optional<std::string> pictureUrl(const std::string& json);
};
