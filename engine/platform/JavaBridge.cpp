/*
 * Routes a static call to the provider registered for its class, checking types on both sides. The
 * descriptor must parse and agree with the expected result type and the arguments before a
 * provider is looked up. The provider's answer must then have the same type to reach the caller.
 */
#include "engine/platform/JavaBridge.h"

#include <map>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/platform/JavaSignature.h"

namespace engine {
namespace {

using ProviderMap = std::map<std::string, std::shared_ptr<JavaClassProvider>, std::less<>>;

ProviderMap& providers() {
    static ProviderMap registered;
    return registered;
}

}  // namespace

void JavaBridge::registerProvider(std::string className,
                                  std::shared_ptr<JavaClassProvider> provider) {
    ENGINE_ASSERT(provider != nullptr);
    providers().insert_or_assign(std::move(className), std::move(provider));
}

void JavaBridge::unregisterProvider(std::string_view className) {
    // The map's transparent comparison lets a `string_view` be searched without building a string;
    // erasing then goes by iterator.
    const auto found = providers().find(className);
    if (found != providers().end()) {
        providers().erase(found);
    }
}

bool JavaBridge::hasProvider(std::string_view className) {
    return providers().contains(className);
}

std::optional<JavaValue> JavaBridge::callStaticMethod(std::string_view className,
                                                      std::string_view method,
                                                      std::string_view signature,
                                                      JavaType resultType,
                                                      std::vector<JavaValue> arguments) {
    const std::optional<JavaSignature> parsed = JavaSignature::parse(signature);
    // `parsed` is tested first because the other two conditions dereference it.
    // "()Ljava/lang/String;" called with `JavaType::Void` parses but fails on the result type.
    const bool callMatches =
        parsed && parsed->returnType() == resultType && parsed->accepts(arguments);
    ENGINE_ASSERT(callMatches);
    if (!callMatches) {
        return std::nullopt;
    }
    const auto found = providers().find(className);
    if (found == providers().end()) {
        return std::nullopt;
    }
    // A copy keeps the provider alive should the call unregister it.
    const std::shared_ptr<JavaClassProvider> provider = found->second;
    std::optional<JavaValue> result = provider->callStaticMethod(method, signature, arguments);
    // An empty result passes as a match: it says that the provider lacks the method, not that it
    // answered with a wrong type.
    const bool resultMatches = !result || javaTypeOf(*result) == resultType;
    ENGINE_ASSERT(resultMatches);
    return resultMatches ? result : std::nullopt;
}

}  // namespace engine
