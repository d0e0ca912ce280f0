#pragma once

#include <map>
#include <string>
#include <string_view>

namespace server {

// The development identity provider's sign-in page for desktop programs: a form asking for a
// name, whose answer goes back to the program's one-shot loopback listener.
class DevAuthorizationPage {
public:
    using Fields = std::map<std::string, std::string, std::less<>>;

    DevAuthorizationPage() = delete;

    // The form for the given redirect and state, with an optional error line above it.
    static std::string form(std::string_view redirectUri, std::string_view state,
                            std::string_view error);
    // The page shown instead of the form when the request cannot be answered by a redirect.
    static std::string refusal(std::string_view message);
    // Only "http://127.0.0.1:PORT/path" and "http://[::1]:PORT/path" are accepted, so that the
    // token can reach no other machine.
    static bool isLoopbackRedirect(std::string_view uri);
    // 8 to 128 unreserved URL characters, so that it travels unchanged.
    static bool isState(std::string_view state);
    // The fields of an "application/x-www-form-urlencoded" body; malformed escapes fail.
    static bool parseForm(std::string_view body, Fields& fields);
    static std::string htmlEscaped(std::string_view text);
};

}  // namespace server
