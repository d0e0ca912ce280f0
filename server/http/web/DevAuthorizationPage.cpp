/*
 * Builds the HTML of the sign-in pages and checks the text that comes back from them. The form
 * carries the redirect address and the state as hidden fields, so the browser posts them back, and
 * parseForm turns that body into named fields again. Since a browser can send anything, the
 * redirect and state checks are meant to run on the query and once more on the posted fields. The
 * functions share no state, and text from outside passes through htmlEscaped before it enters a
 * page.
 */
#include "server/http/web/DevAuthorizationPage.h"

#include <array>
#include <charconv>

namespace server {
namespace {

constexpr std::size_t kMinStateLength = 8;
constexpr std::size_t kMaxStateLength = 128;
constexpr std::size_t kMaxRedirectLength = 256;
constexpr int kMaxPort = 65535;
// Both prefixes end in the colon, so a port has to follow directly and a longer host name cannot
// match.
constexpr std::array<std::string_view, 2> kLoopbackPrefixes{"http://127.0.0.1:", "http://[::1]:"};

constexpr std::string_view kStyle = R"(
body { margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center;
       background: #2c232c; font-family: "Noto Sans", "DejaVu Sans", sans-serif; color: #222; }
main { background: #fff; border-radius: 12px; padding: 32px 40px; width: 340px;
       box-shadow: 0 8px 24px rgba(0, 0, 0, 0.35); }
h1 { margin: 0 0 4px; font-size: 22px; color: #1d3566; }
p { margin: 0 0 20px; color: #666; font-size: 14px; }
label { display: block; font-size: 14px; margin-bottom: 6px; }
input[type=text] { box-sizing: border-box; width: 100%; padding: 10px 12px; font-size: 16px;
                   border: 1px solid #bbb; border-radius: 6px; }
button { margin-top: 18px; width: 100%; padding: 11px; font-size: 16px; color: #fff;
         background: #1d3566; border: 0; border-radius: 6px; cursor: pointer; }
.error { color: #b00020; margin-bottom: 14px; font-size: 14px; }
)";

// These are the characters a URL carries without percent-encoding, which is why a state made of
// them can be appended to a redirect as it is.
bool isUnreserved(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '-' || character == '.' ||
           character == '_' || character == '~';
}

// Title and content are inserted as markup, unescaped. Callers have to escape outside text first,
// as form and refusal do.
std::string page(std::string_view title, std::string_view content) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width\"><title>";
    html += title;
    html += "</title><style>";
    html += kStyle;
    html += "</style></head><body><main>";
    html += content;
    html += "</main></body></html>\n";
    return html;
}

// Returns 0 to 15, or -1 for a character that is no hex digit, so that callers can test for a
// negative value.
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// Undoes form encoding: a plus becomes a blank and "%41" becomes the byte 4 * 16 + 1 = 65, an "A".
// The bytes are not checked as UTF-8 here. After a failure the output holds the part decoded so
// far.
bool decodeComponent(std::string_view text, std::string& decoded) {
    decoded.clear();
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '+') {
            decoded += ' ';
        } else if (text[index] != '%') {
            decoded += text[index];
        } else {
            // Both digits have to lie inside the text. For "%4" at the end, index + 2 equals the
            // size, so both values become -1 and decoding fails without reading past the end.
            const int high = index + 2 < text.size() ? hexValue(text[index + 1]) : -1;
            const int low = index + 2 < text.size() ? hexValue(text[index + 2]) : -1;
            if (high < 0 || low < 0) {
                return false;
            }
            decoded += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own increment then steps past the percent sign.
            index += 2;
        }
    }
    return true;
}

}  // namespace

std::string DevAuthorizationPage::form(std::string_view redirectUri, std::string_view state,
                                       std::string_view error) {
    std::string content = "<h1>Sign in</h1><p>Development identity provider</p>";
    // An empty error leaves the line out altogether, as on the first display of the form.
    if (!error.empty()) {
        content += "<div class=\"error\" id=\"error\">" + htmlEscaped(error) + "</div>";
    }
    content +=
        "<form method=\"post\" action=\"authorize\">"
        "<label for=\"name\">Your name</label>"
        "<input type=\"text\" id=\"name\" name=\"name\" maxlength=\"64\" required autofocus "
        "autocomplete=\"off\">"
        "<input type=\"hidden\" name=\"redirect_uri\" value=\"" +
        htmlEscaped(redirectUri) +
        "\">"
        "<input type=\"hidden\" name=\"state\" value=\"" +
        htmlEscaped(state) +
        "\">"
        "<button type=\"submit\" id=\"submit\">Continue</button></form>";
    return page("Sign in", content);
}

std::string DevAuthorizationPage::refusal(std::string_view message) {
    return page("Sign-in refused",
                "<h1>Sign-in refused</h1><p class=\"error\">" + htmlEscaped(message) + "</p>");
}

bool DevAuthorizationPage::isLoopbackRedirect(std::string_view uri) {
    if (uri.size() > kMaxRedirectLength) {
        return false;
    }
    for (const std::string_view prefix : kLoopbackPrefixes) {
        if (!uri.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = uri.substr(prefix.size());
        int port = 0;
        const auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
        const std::string_view path(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
        // A leading zero, a negative number and a port above 65535 all fail, and so does a missing
        // path. The path may hold no "?", "#" or "%", which lets the caller append its own query
        // with a plain "?".
        return failure == std::errc() && end != rest.data() && rest.front() != '0' && port > 0 &&
               port <= kMaxPort && path.starts_with('/') &&
               path.find_first_not_of(
                   "/-._~ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                   "0123456789") == std::string_view::npos;
    }
    return false;
}

bool DevAuthorizationPage::isState(std::string_view state) {
    if (state.size() < kMinStateLength || state.size() > kMaxStateLength) {
        return false;
    }
    for (const char character : state) {
        if (!isUnreserved(character)) {
            return false;
        }
    }
    return true;
}

// Splits at "&" and then at the first "=", so "a=1=2" gives "a" the value "1=2". A pair without
// "=" gets an empty value, and an empty body gives no fields and succeeds.
bool DevAuthorizationPage::parseForm(std::string_view body, Fields& fields) {
    fields.clear();
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        const std::size_t equals = pair.find('=');
        std::string name;
        std::string value;
        if (!decodeComponent(pair.substr(0, equals), name) ||
            !decodeComponent(equals == std::string_view::npos ? "" : pair.substr(equals + 1),
                             value)) {
            return false;
        }
        // try_emplace keeps the first value when a name is repeated: "a=1&a=2" leaves "a" as "1".
        fields.try_emplace(std::move(name), std::move(value));
    }
    return true;
}

// Replaces both kinds of quote too, so the result fits inside attribute values as well as between
// tags. It works in one pass over the input, so the ampersands it writes are not escaped again;
// escaping a text twice would show the entities to the reader.
std::string DevAuthorizationPage::htmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += character;
        }
    }
    return escaped;
}

}  // namespace server
