// Sealed messages and request bodies as they arrive from outside: opening must never crash or
// read out of bounds, and sealing any text must open to the text up to its first zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/MessageCodec.h"

namespace {

const protocol::MessageCodec& codec() {
    static const protocol::MessageCodec instance("Fuzz-Pass-19-Chars!");
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    codec().openAnswer(input);
    codec().openParameters(input);
    protocol::MessageCodec::parseRequestBody(input);

    const std::string_view text = input.substr(0, input.find('\0'));
    const std::string sealed = codec().seal(input);
    if (!text.empty() && codec().open(sealed) != text) {
        std::abort();
    }
    return 0;
}
