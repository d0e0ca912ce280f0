/*
 * Ties a uniquely named folder to an object's lifetime.
 */
#include "tests/support/files/TemporaryDirectory.h"

#include <cstdlib>
#include <system_error>

TemporaryDirectory::TemporaryDirectory(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // `mkdtemp` overwrites the X's in place, hence the mutable string.
    if (const char* created = ::mkdtemp(pattern.data())) {
        path_ = created;
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    if (!path_.empty()) {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}
