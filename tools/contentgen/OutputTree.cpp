/*
 * Turns a relative name and a block of bytes into a file below the root, replacing an earlier file
 * of that name. The text form is only a view of its characters as bytes, so both forms share one
 * write path.
 */
#include "tools/contentgen/OutputTree.h"

#include <filesystem>
#include <fstream>

namespace contentgen {

bool OutputTree::write(const std::string& relative, std::span<const std::uint8_t> bytes,
                       std::string& error) const {
    const std::filesystem::path path = pathOf(relative);
    std::error_code code;
    // The code is not examined: if the folders cannot be made, the open below fails and the stream
    // check reports it.
    std::filesystem::create_directories(path.parent_path(), code);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool OutputTree::write(const std::string& relative, std::string_view text,
                       std::string& error) const {
    return write(relative,
                 std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               text.size()),
                 error);
}

bool OutputTree::clear(std::string& error) const {
    std::error_code code;
    // A root that does not exist is no error for remove_all, so the first run passes.
    std::filesystem::remove_all(root_, code);
    if (code) {
        error = "cannot clear " + root_ + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace contentgen
