/*
 * Joins the cipher, Base64 and the parameter coding into the messages sent both ways, and builds
 * and splits the form body that carries a request. Sealing encrypts and then encodes; open undoes
 * this in reverse, and openAnswer and openParameters each add their own check on the opened text.
 * The body functions are static and need no pass: they treat the sealed text as an opaque value.
 * On the reading side, a failure at any step gives an empty optional without saying which step
 * failed.
 */
#include "protocol/MessageCodec.h"

#include <charconv>

#include "protocol/AnswerStatus.h"
#include "protocol/Base64.h"
#include "protocol/ParameterCodec.h"

namespace protocol {

namespace {

constexpr std::string_view kDataName = "data";
constexpr std::string_view kTimeName = "t";

// Digits only: no sign, no spaces, and the value must fit.
std::optional<std::int64_t> parseUnsignedDecimal(std::string_view text) {
    // from_chars would accept a leading minus, so the first character is checked here: "-5" is
    // refused before parsing.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An overflowing value sets error, and trailing characters leave stop short of end, so "12x"
    // is refused rather than read as 12.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Both views point into the body being split, so a member must not outlive that text.
struct FormMember {
    std::string_view name;
    std::string_view value;
};

// Takes the next "name=value" member off the front of a body.
FormMember takeMember(std::string_view& body) {
    const std::size_t ampersand = body.find('&');
    const std::string_view member = body.substr(0, ampersand);
    body = ampersand == std::string_view::npos ? std::string_view() : body.substr(ampersand + 1);
    // Only the first "=" splits, so Base64 padding stays in the value: "data=QQ==" gives "data"
    // and "QQ==".
    const std::size_t equals = member.find('=');
    if (equals == std::string_view::npos) {
        return {member, {}};
    }
    return {member.substr(0, equals), member.substr(equals + 1)};
}

}  // namespace

MessageCodec::MessageCodec(std::string_view pass) : cipher_(pass) {}

std::string MessageCodec::seal(std::string_view json) const {
    return Base64::encode(cipher_.encrypt(json));
}

std::optional<std::string> MessageCodec::open(std::string_view base64) const {
    const std::optional<std::string> cipherBytes = Base64::decode(base64);
    if (!cipherBytes) {
        return std::nullopt;
    }
    return cipher_.decrypt(*cipherBytes);
}

std::optional<std::string> MessageCodec::openAnswer(std::string_view base64) const {
    std::optional<std::string> json = open(base64);
    // Undecodable text and a readable answer whose status is not ok look the same to the caller.
    if (!json || !AnswerStatus::isOk(*json)) {
        return std::nullopt;
    }
    return json;
}

std::string MessageCodec::sealParameters(const ParameterMap& parameters) const {
    return seal(ParameterCodec::encode(parameters));
}

std::optional<ParameterMap> MessageCodec::openParameters(std::string_view base64) const {
    const std::optional<std::string> json = open(base64);
    if (!json) {
        return std::nullopt;
    }
    return ParameterCodec::decode(*json);
}

std::string MessageCodec::requestBody(std::string_view sealedBase64, std::int64_t unixTime) {
    std::string body;
    // The names and separators take 8 characters and a 64-bit time at most 20, so 32 spare ones
    // avoid a second allocation.
    body.reserve(sealedBase64.size() + 32);
    body.append(kDataName).append("=").append(sealedBase64);
    body.append("&").append(kTimeName).append("=").append(std::to_string(unixTime));
    return body;
}

std::optional<RequestBody> MessageCodec::parseRequestBody(std::string_view body) {
    std::optional<std::string_view> data;
    std::optional<std::string_view> time;
    while (!body.empty()) {
        const FormMember member = takeMember(body);
        // Members with other names get no slot and are skipped, so extra ones do not spoil a body.
        std::optional<std::string_view>* slot =
            member.name == kDataName ? &data : (member.name == kTimeName ? &time : nullptr);
        if (slot != nullptr) {
            // A repeated name is refused even when both values agree, so neither copy has to win
            // over the other.
            if (slot->has_value()) {
                return std::nullopt;
            }
            *slot = member.value;
        }
    }
    // An empty time passes this test but is refused by parseUnsignedDecimal, so both members must
    // hold a value.
    if (!data || data->empty() || !time) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> unixTime = parseUnsignedDecimal(*time);
    if (!unixTime) {
        return std::nullopt;
    }
    return RequestBody{std::string(*data), *unixTime};
}

}  // namespace protocol
