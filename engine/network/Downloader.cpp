/*
 * Holds the process-wide downloader as a plain pointer without owning it. Setting null uninstalls
 * it; current requires one to be installed.
 */
#include "engine/network/Downloader.h"

#include "engine/base/Assert.h"

namespace engine {
namespace {

Downloader* installedDownloader = nullptr;

}  // namespace

Downloader& Downloader::current() {
    ENGINE_ASSERT(installedDownloader != nullptr);
    return *installedDownloader;
}

bool Downloader::hasCurrent() {
    return installedDownloader != nullptr;
}

void Downloader::setCurrent(Downloader* downloader) {
    installedDownloader = downloader;
}

}  // namespace engine
