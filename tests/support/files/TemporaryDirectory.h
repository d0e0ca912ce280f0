#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh directory for one test (made with mkdtemp below the system's temporary folder), removed
// with everything in it when the test ends. The path is empty when it could not be made.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(std::string_view prefix = "slots-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the directory.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
