#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/platform/JavaValue.h"

namespace engine {

// The static methods of one Java class as the JavaBridge reaches them: on Android a provider
// calls through JNI; on the desktop the game registers providers that answer the same methods
// from engine services.
class JavaClassProvider {
public:
    virtual ~JavaClassProvider() = default;

    // Runs the static method named `method` whose JNI descriptor is `signature`, with arguments
    // that the bridge has checked against the descriptor. The result has the descriptor's result
    // type (std::monostate for void); nullopt when the class has no such method.
    virtual std::optional<JavaValue> callStaticMethod(std::string_view method,
                                                      std::string_view signature,
                                                      std::span<const JavaValue> arguments) = 0;
};

}  // namespace engine
