#include "engine/network/UrlEncoding.h"

#include <climits>

#include <curl/curl.h>

#include "engine/base/Assert.h"

namespace engine {

std::string UrlEncoding::percentEncoded(std::string_view text) {
    ENGINE_ASSERT(text.size() <= static_cast<std::size_t>(INT_MAX));
    // A length of 0 would make libcurl measure the text with strlen.
    if (text.empty()) {
        return {};
    }
    // libcurl accepts a null handle here since 7.82.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) {
        return {};
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

}  // namespace engine
