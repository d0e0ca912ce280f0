#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <rapidjson/document.h>
#include <sys/types.h>

namespace browser {

// Debian's chromium, headless, driven over the DevTools protocol on --remote-debugging-pipe
// (JSON messages ended by a NUL byte on descriptors 3 and 4), with a fresh profile folder.
class HeadlessChromium {
public:
    // Starts the browser; check `started()`.
    HeadlessChromium();
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;
    HeadlessChromium& operator=(const HeadlessChromium&) = delete;

    bool started() const { return pid_ > 0; }

    // Sends one command (to a page's session when `sessionId` is given) and returns its
    // "result", or nothing on an error answer or after 20 seconds without one.
    std::optional<rapidjson::Document> call(const std::string& method,
                                            const std::string& paramsJson,
                                            const std::string& sessionId = "");
    // Opens a tab on `url` and attaches to it; the session id, or "" on failure.
    std::string openPage(const std::string& url);
    // Evaluates `expression` in the page; its value as JSON text (or "" on failure).
    std::string evaluate(const std::string& sessionId, const std::string& expression);
    // Evaluates until the expression is true, for at most 20 seconds.
    bool waitFor(const std::string& sessionId, const std::string& expression);

private:
    std::optional<std::string> readMessage();

    std::filesystem::path profile_;
    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    int nextId_ = 1;
    std::string pending_;
};

}  // namespace browser
