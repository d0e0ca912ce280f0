/*
 * Holds the process-wide audio service as a plain pointer without owning it, so the installer must
 * keep the service alive while installed.
 */
#include "engine/audio/AudioService.h"

#include "engine/base/Assert.h"

namespace engine {
namespace {

AudioService* installedService = nullptr;

}  // namespace

AudioService& AudioService::current() {
    ENGINE_ASSERT(installedService != nullptr);
    return *installedService;
}

bool AudioService::hasCurrent() {
    return installedService != nullptr;
}

void AudioService::setCurrent(AudioService* service) {
    installedService = service;
}

}  // namespace engine
