#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The Java types a static call through the JavaBridge carries, in the order of the alternatives
// of JavaValue: void (results only), boolean, int, long, double and java.lang.String.
enum class JavaType { Void, Boolean, Int, Long, Double, String };

// An argument or result of a static Java call; std::monostate is the result of a void method.
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;

inline JavaType javaTypeOf(const JavaValue& value) {
    return static_cast<JavaType>(value.index());
}

// C++ arguments as the Java values they pass: exact overloads, so that a pointer never becomes a
// boolean and an unsigned or narrower number must be converted by the caller on purpose.
inline JavaValue toJavaValue(bool value) {
    return value;
}
inline JavaValue toJavaValue(std::int32_t value) {
    return value;
}
inline JavaValue toJavaValue(std::int64_t value) {
    return value;
}
inline JavaValue toJavaValue(long long value) {
    return static_cast<std::int64_t>(value);
}
inline JavaValue toJavaValue(double value) {
    return value;
}
inline JavaValue toJavaValue(const char* value) {
    return std::string(value);
}
inline JavaValue toJavaValue(std::string_view value) {
    return std::string(value);
}
inline JavaValue toJavaValue(const std::string& value) {
    return value;
}

}  // namespace engine
