#pragma once

#include <functional>
#include <string>

#include "engine/base/InstalledService.h"

namespace engine {

// Fetches URLs into files off the main thread. A target file appears only once its download is
// complete; a failed or interrupted download leaves no file behind. Several downloads may run at
// once. One downloader is installed process-wide (libcurl in the program, a fake in tests).
// Main thread only.
class Downloader : public InstalledService<Downloader> {
public:
    // Runs on the main thread; true when the whole file is in place under the target path.
    using Completion = std::function<void(bool succeeded)>;

    Downloader() = default;
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;
    virtual ~Downloader() = default;

    // Replaces the target when it exists; its folder must exist.
    virtual void download(std::string url, std::string targetPath, Completion completion) = 0;
};

}  // namespace engine
