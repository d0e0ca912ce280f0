/*
 * Reads a JNI method descriptor into parameter types and a result type, and checks argument lists
 * against them. Parsing eats a string view from the front: takeType removes each type it
 * recognises, so the view holds just the unread rest, and a descriptor passes only when nothing is
 * left after the result.
 */
#include "engine/platform/JavaSignature.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::string_view kStringDescriptor = "Ljava/lang/String;";

// Reads one type at the front of `text` and removes it; nullopt for any other type.
std::optional<JavaType> takeType(std::string_view& text) {
    if (text.starts_with(kStringDescriptor)) {
        text.remove_prefix(kStringDescriptor.size());
        return JavaType::String;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<JavaType> type;
    switch (text.front()) {
        case 'V':
            type = JavaType::Void;
            break;
        case 'Z':
            type = JavaType::Boolean;
            break;
        case 'I':
            type = JavaType::Int;
            break;
        case 'J':
            type = JavaType::Long;
            break;
        case 'D':
            type = JavaType::Double;
            break;
        default:
            return std::nullopt;
    }
    text.remove_prefix(1);
    return type;
}

}  // namespace

std::optional<JavaSignature> JavaSignature::parse(std::string_view descriptor) {
    if (!descriptor.starts_with('(')) {
        return std::nullopt;
    }
    descriptor.remove_prefix(1);
    JavaSignature signature;
    while (!descriptor.starts_with(')')) {
        const std::optional<JavaType> parameter = takeType(descriptor);
        // takeType accepts V because results need it, so "(V)V" has to be refused here.
        if (!parameter || *parameter == JavaType::Void) {
            return std::nullopt;
        }
        signature.parameterTypes_.push_back(*parameter);
    }
    descriptor.remove_prefix(1);
    const std::optional<JavaType> result = takeType(descriptor);
    if (!result || !descriptor.empty()) {
        return std::nullopt;
    }
    signature.returnType_ = *result;
    return signature;
}

bool JavaSignature::accepts(std::span<const JavaValue> arguments) const {
    // Ranges of different length compare unequal, so a missing or surplus argument is refused too.
    return std::ranges::equal(
        arguments, parameterTypes_,
        [](const JavaValue& value, JavaType type) { return javaTypeOf(value) == type; });
}

}  // namespace engine
