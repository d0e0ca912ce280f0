#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "protocol/MessageCodec.h"
#include "protocol/ParameterMap.h"

// The game's requests over HTTP: POST to <base URL>/slots/<endpoint>.do with the body
// "data=<Base64 cipher text of the parameters' JSON>&t=<Unix time>", and the one rule that
// makes an answer count.
class RequestEnvelope {
public:
    // `codec` must outlive the envelope; trailing slashes of `baseUrl` are dropped.
    RequestEnvelope(const protocol::MessageCodec& codec, std::string_view baseUrl);

    const std::string& baseUrl() const { return baseUrl_; }
    std::string urlFor(std::string_view endpoint) const;
    engine::HttpRequest request(std::string_view endpoint, const protocol::ParameterMap& parameters,
                                std::int64_t unixTime, bool immediate) const;

    // The decrypted text itself when the exchange succeeded with a non-empty body that opens
    // to a JSON object whose "status" is the string "ok"; nothing in every other case.
    std::optional<std::string> answer(const engine::HttpResponse& response) const;

private:
    const protocol::MessageCodec& codec_;
    std::string baseUrl_;
};
