/*
 * Turns an endpoint and its parameters into a ready POST request, and a finished exchange into its
 * opened text or nothing. It sends nothing itself; the caller does that and brings the response
 * back.
 */
#include "net/RequestEnvelope.h"

// Trailing slashes go because `urlFor` adds its own: "base//" is kept as "base". Slashes alone
// become an empty text, since `npos` + 1 is 0.
RequestEnvelope::RequestEnvelope(const protocol::MessageCodec& codec, std::string_view baseUrl)
    : codec_(codec), baseUrl_(baseUrl.substr(0, baseUrl.find_last_not_of('/') + 1)) {}

std::string RequestEnvelope::urlFor(std::string_view endpoint) const {
    std::string url = baseUrl_;
    url.append("/slots/").append(endpoint).append(".do");
    return url;
}

engine::HttpRequest RequestEnvelope::request(std::string_view endpoint,
                                             const protocol::ParameterMap& parameters,
                                             std::int64_t unixTime, bool immediate) const {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = urlFor(endpoint);
    request.body = protocol::MessageCodec::requestBody(codec_.sealParameters(parameters), unixTime);
    request.immediate = immediate;
    return request;
}

std::optional<std::string> RequestEnvelope::answer(const engine::HttpResponse& response) const {
    if (!response.succeeded || response.body.empty()) {
        return std::nullopt;
    }
    return codec_.openAnswer(response.body);
}
