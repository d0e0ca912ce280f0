#include "server/services/session/IdCodeGenerator.h"

#include <random>

namespace server {

std::string IdCodeGenerator::generate() {
    // random_device reads the operating system's entropy source on Linux.
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string code;
    code.reserve(kLength);
    for (std::size_t index = 0; index < kLength; ++index) {
        code += kAlphabet[pick(entropy)];
    }
    return code;
}

}  // namespace server
