#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace contentgen {

// Writes files below one root folder, creating the folders they need.
class OutputTree {
public:
    explicit OutputTree(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }
    std::string pathOf(const std::string& relative) const { return root_ + "/" + relative; }
    // False with `error` set when the file cannot be written.
    bool write(const std::string& relative, std::span<const std::uint8_t> bytes,
               std::string& error) const;
    bool write(const std::string& relative, std::string_view text, std::string& error) const;
    // Removes the whole tree, so that no file of an earlier run stays behind.
    bool clear(std::string& error) const;

private:
    std::string root_;
};

}  // namespace contentgen
