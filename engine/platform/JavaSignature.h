#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace engine {

// A JNI method descriptor such as "(Ljava/lang/String;J)V", read as the types the JavaBridge
// carries: parameters among Z, I, J, D and Ljava/lang/String;, a result among those and V.
class JavaSignature {
public:
    // nullopt when the text is not such a descriptor (other types, missing parentheses, extra
    // characters after the result).
    static std::optional<JavaSignature> parse(std::string_view descriptor);

    const std::vector<JavaType>& parameterTypes() const { return parameterTypes_; }
    JavaType returnType() const { return returnType_; }
    // Whether the arguments have the parameter types, one for one and in order.
    bool accepts(std::span<const JavaValue> arguments) const;

private:
    JavaSignature() = default;

    std::vector<JavaType> parameterTypes_;
    JavaType returnType_ = JavaType::Void;
};

}  // namespace engine
