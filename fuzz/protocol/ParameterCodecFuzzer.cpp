// JSON texts as a decrypted request or answer may hold them: the server's parameter reading and
// the status rule must never crash, and whatever reads as parameters must encode back to the
// same parameters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/AnswerStatus.h"
#include "protocol/ParameterCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    protocol::AnswerStatus::isOk(json);
    const auto parameters = protocol::ParameterCodec::decode(json);
    if (parameters && protocol::ParameterCodec::decode(
                          protocol::ParameterCodec::encode(*parameters)) != parameters) {
        std::abort();
    }
    return 0;
}
