// Property lists arrive as settings, the local record, string tables and particle files: parsing
// any bytes must never crash, and what parses must write a list that reads back as the same
// list (after the first write, which drops what a plist cannot carry).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto root = engine::Plist::parse(input);
    if (!root) {
        return 0;
    }
    const std::string written = engine::Plist::serialize(*root);
    const auto reread = engine::Plist::parse(written);
    if (!reread || engine::Plist::serialize(*reread) != written) {
        std::abort();
    }
    return 0;
}
