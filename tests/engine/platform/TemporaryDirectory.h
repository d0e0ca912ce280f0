/*
 * Gives a test its own directory under the system's temporary path and builds file names inside it
 * as plain strings.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh directory for one test, removed with everything in it when the test ends.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX");
        // mkdtemp overwrites the X characters in place, hence the mutable buffer, and returns null
        // on failure.
        char* created = ::mkdtemp(pattern.data());
        path_ = created != nullptr ? std::filesystem::path(created) : std::filesystem::path();
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory() {
        // Taking the error code keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
