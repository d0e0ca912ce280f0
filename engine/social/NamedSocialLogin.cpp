/*
 * Signs in by posting a fixed name as JSON to the provider's login route and turning the JSON
 * answer into a session. The base class calls signIn with an attempt number, which travels through
 * the HTTP completion to finishLogin or failLogin, so an answer to a replaced login is ignored
 * there.
 */
#include "engine/social/NamedSocialLogin.h"

#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/director/Director.h"

namespace engine {
namespace {

// The writer escapes quotes and control characters, so a name such as A"B still yields valid JSON.
std::string loginBody(const std::string& name) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("name");
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Gives "" for a missing member and for one that is not a string, so a numeric id counts as
// absent. The document must be an object, because FindMember asserts on other values.
std::string stringMember(const rapidjson::Document& document, const char* name) {
    const auto member = document.FindMember(name);
    return member != document.MemberEnd() && member->value.IsString()
               ? std::string(member->value.GetString(), member->value.GetStringLength())
               : std::string();
}

}  // namespace

NamedSocialLogin::NamedSocialLogin(MainThreadQueue& mainThread, std::string name)
    : SocialLogin(mainThread), name_(std::move(name)) {}

void NamedSocialLogin::install(std::string name) {
    installOwned(std::make_unique<NamedSocialLogin>(Director::getInstance()->getMainThreadQueue(),
                                                    std::move(name)));
}

// The permissions play no part here. Capturing this is sound because send drops the completion
// once the service is gone.
void NamedSocialLogin::signIn(const std::vector<std::string>& /*permissions*/,
                              std::uint64_t attempt) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = getProviderRoot() + "/login";
    request.body = loginBody(name_);
    send(std::move(request),
         [this, attempt](const HttpResponse& response) { onLoginAnswer(attempt, response); });
}

void NamedSocialLogin::onLoginAnswer(std::uint64_t attempt, const HttpResponse& response) {
    if (!response.succeeded) {
        // Status 0 stands for no HTTP answer; a 403 would end in "(HTTP 403)".
        failLogin(attempt, response.statusCode == 0
                               ? "no answer from the identity provider"
                               : "the identity provider refused the name (HTTP " +
                                     std::to_string(response.statusCode) + ")");
        return;
    }
    rapidjson::Document document;
    document.Parse(response.body.c_str(), response.body.size());
    SocialSession session;
    if (!document.HasParseError() && document.IsObject()) {
        session = {stringMember(document, "id"), stringMember(document, "name"),
                   stringMember(document, "access_token")};
    }
    // A parse failure leaves the session empty and so ends here too. A missing name is accepted,
    // since finishLogin then fetches it.
    if (session.userId.empty() || session.accessToken.empty()) {
        failLogin(attempt, "the identity provider's answer has no account");
        return;
    }
    finishLogin(attempt, std::move(session));
}

}  // namespace engine
