#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Cipher.h"
#include "protocol/ParameterMap.h"
#include "protocol/RequestBody.h"

namespace protocol {

// The envelope both peers speak: a JSON text sealed as Base64(AES-256-CBC(text)), and the
// request body that carries it. Const and thread-safe like the Cipher it holds.
class MessageCodec {
public:
    explicit MessageCodec(std::string_view pass);

    std::string seal(std::string_view json) const;

    // The JSON text of a sealed message; no result for an empty text, bad Base64 or a length
    // that is not a positive multiple of 16. The text is not parsed.
    std::optional<std::string> open(std::string_view base64) const;

    // The client's reading of an answer body: the decrypted text itself, unchanged, when it is
    // a JSON object with "status" "ok"; no result for every other body.
    std::optional<std::string> openAnswer(std::string_view base64) const;

    std::string sealParameters(const ParameterMap& parameters) const;
    std::optional<ParameterMap> openParameters(std::string_view base64) const;

    // "data=" + the Base64 exactly as it is (no percent-encoding) + "&t=" + the time.
    static std::string requestBody(std::string_view sealedBase64, std::int64_t unixTime);

    // Reads the raw body, not a form-decoded one: a form decoder would turn the Base64's '+'
    // into spaces. Members are split at '&' and at their first '='; values are taken as they
    // are; "data" (non-empty) and "t" (decimal) must each appear once, other members are
    // ignored.
    static std::optional<RequestBody> parseRequestBody(std::string_view body);

    const Cipher& cipher() const { return cipher_; }

private:
    Cipher cipher_;
};

}  // namespace protocol
