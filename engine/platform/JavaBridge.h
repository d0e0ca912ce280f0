#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaClassProvider.h"
#include "engine/platform/JavaValue.h"

namespace engine {

// Static Java method calls by class name, method name and JNI descriptor, as the game reaches
// the app's companion classes: `callStaticStringMethod("Utils", "getName",
// "()Ljava/lang/String;")`. Each class is served by the provider registered under its name. A
// call whose class has no provider, or whose provider lacks the method, finds nothing: the
// typed calls answer nullopt (or false) and the caller applies its fallback. Main thread only.
class JavaBridge {
public:
    JavaBridge() = delete;

    // Serves `className` with `provider` from now on, replacing an earlier one.
    static void registerProvider(std::string className,
                                 std::shared_ptr<JavaClassProvider> provider);
    static void unregisterProvider(std::string_view className);
    static bool hasProvider(std::string_view className);

    template <typename... Arguments>
    static std::optional<std::string> callStaticStringMethod(std::string_view className,
                                                             std::string_view method,
                                                             std::string_view signature,
                                                             const Arguments&... arguments) {
        return resultAs<std::string>(callStaticMethod(
            className, method, signature, JavaType::String, {toJavaValue(arguments)...}));
    }

    // True when the method was found and ran.
    template <typename... Arguments>
    static bool callStaticVoidMethod(std::string_view className, std::string_view method,
                                     std::string_view signature, const Arguments&... arguments) {
        return callStaticMethod(className, method, signature, JavaType::Void,
                                {toJavaValue(arguments)...})
            .has_value();
    }

    template <typename... Arguments>
    static std::optional<std::int32_t> callStaticIntMethod(std::string_view className,
                                                           std::string_view method,
                                                           std::string_view signature,
                                                           const Arguments&... arguments) {
        return resultAs<std::int32_t>(callStaticMethod(className, method, signature, JavaType::Int,
                                                       {toJavaValue(arguments)...}));
    }

    template <typename... Arguments>
    static std::optional<bool> callStaticBooleanMethod(std::string_view className,
                                                       std::string_view method,
                                                       std::string_view signature,
                                                       const Arguments&... arguments) {
        return resultAs<bool>(callStaticMethod(className, method, signature, JavaType::Boolean,
                                               {toJavaValue(arguments)...}));
    }

    // The call behind the typed ones; nullopt when nothing serves the method. A descriptor that
    // does not parse, whose result type is not `resultType`, or that the arguments do not match
    // is a programmer error, as is a provider answering with another type.
    static std::optional<JavaValue> callStaticMethod(std::string_view className,
                                                     std::string_view method,
                                                     std::string_view signature,
                                                     JavaType resultType,
                                                     std::vector<JavaValue> arguments);

private:
    template <typename Result>
    static std::optional<Result> resultAs(std::optional<JavaValue> value) {
        if (!value || !std::holds_alternative<Result>(*value)) {
            return std::nullopt;
        }
        return std::get<Result>(std::move(*value));
    }
};

}  // namespace engine
