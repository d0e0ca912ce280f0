#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// The answer of a plain HTTP route.
struct WebResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    // Extra headers, such as Location or Cache-Control.
    std::vector<std::pair<std::string, std::string>> headers;

    static WebResponse json(int status, std::string body);
    // A protocol answer: 200 with the sealed answer as plain text.
    static WebResponse sealed(std::string body);
    // A picture that never changes under its URL.
    static WebResponse immutablePng(std::string bytes);
    static WebResponse redirect(std::string_view location);
};

}  // namespace server
