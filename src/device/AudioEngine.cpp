/*
 * Passes music and effect requests on to the engine's audio service, looked up anew for each
 * request, and adds what it remembers itself: the music volume, the switches, the identifiers of
 * recent effects and the start times of effects played one by one. That memory lives in an
 * instance made on first use and separate from the service, so a switch set while no service is
 * installed is still recorded. playEffectOneByOne starts its sounds through playEffect and so
 * shares its cap.
 */
#include "device/AudioEngine.h"

#include <cmath>
#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/director/Director.h"

namespace {

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// The installed service, or null while none is.
engine::AudioService* service() {
    return engine::AudioService::hasCurrent() ? &engine::AudioService::current() : nullptr;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) {
        instance().reset(new AudioEngine());
    }
    return instance().get();
}

// Frees the remembered state only; the service is not told to stop anything. Pointers from
// getInstance dangle afterwards.
void AudioEngine::destroyInstance() {
    instance().reset();
}

std::string AudioEngine::fileOf(const char* name) {
    return std::string(name) + ".mp3";
}

void AudioEngine::preloadBackgroundMusic(const char* name) {
    if (auto* audio = service()) {
        audio->preloadBackgroundMusic(fileOf(name));
    }
}

void AudioEngine::playBackgroundMusic(const char* name, float volume) {
    AudioEngine& self = *getInstance();
    self.musicVolume_ = volume;
    if (auto* audio = service()) {
        // The volume goes first so that a muted track does not start audibly. With music off and a
        // volume of 0.6 the service gets 0, while musicVolume_ keeps 0.6 for
        // setBackgroundMusicEnable to restore.
        audio->setBackgroundMusicVolume(self.musicEnabled_ ? volume : 0.0f);
        audio->playBackgroundMusic(fileOf(name), true);
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (auto* audio = service()) {
        audio->stopBackgroundMusic(releaseData);
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (auto* audio = service()) {
        audio->pauseBackgroundMusic();
    }
}

void AudioEngine::resumeBackgroundMusic() {
    if (auto* audio = service()) {
        audio->resumeBackgroundMusic();
    }
}

bool AudioEngine::isBackgroundMusicPlaying() {
    auto* audio = service();
    return audio != nullptr && audio->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicEnable(bool on) {
    AudioEngine& self = *getInstance();
    self.musicEnabled_ = on;
    if (auto* audio = service()) {
        audio->setBackgroundMusicVolume(on ? self.musicVolume_ : 0.0f);
    }
}

void AudioEngine::setEffectsEnable(bool on) {
    AudioEngine& self = *getInstance();
    self.effectsEnabled_ = on;
    if (auto* audio = service()) {
        audio->setEffectsVolume(on ? self.effectsVolume_ : 0.0f);
    }
}

void AudioEngine::preloadEffect(const char* name) {
    if (auto* audio = service()) {
        audio->preloadEffect(fileOf(name));
    }
}

void AudioEngine::unloadEffect(const char* name) {
    if (auto* audio = service()) {
        audio->unloadEffect(fileOf(name));
    }
}

unsigned AudioEngine::playEffect(const char* name, float gain, bool untracked) {
    auto* audio = service();
    if (audio == nullptr) {
        return 0;
    }
    AudioEngine& self = *getInstance();
    // With 16 identifiers held, the oldest is stopped and dropped before the next effect starts.
    // Identifiers leave the deque only here and in stopAllEffects, so finished effects count until
    // they reach the front.
    if (self.recentEffects_.size() >= kMaxTrackedEffects) {
        audio->stopEffect(self.recentEffects_.front());
        self.recentEffects_.pop_front();
    }
    const unsigned effectId = audio->playEffect(fileOf(name), false, 1.0f, 0.0f, gain);
    // An effect that could not play holds no voice, so it takes no place under the cap.
    if (!untracked && effectId != 0) {
        self.recentEffects_.push_back(effectId);
    }
    return effectId;
}

bool AudioEngine::playEffectOneByOne(const char* name, float gain) {
    AudioEngine& self = *getInstance();
    const std::int64_t now = nowMicroseconds();
    const auto last = self.lastPlayed_.find(name);
    // The limit itself still refuses: after a start at 2,000,000 a request at 2,500,000 is turned
    // down and one at 2,500,001 goes through.
    if (last != self.lastPlayed_.end() && now - last->second <= kOneByOneMicroseconds) {
        return false;
    }
    if (playEffect(name, gain, false) == 0) {
        return false;
    }
    // Recorded only after a successful start, so a refused or failed request does not extend the
    // wait.
    self.lastPlayed_.insert_or_assign(name, now);
    return true;
}

void AudioEngine::stopEffect(unsigned effectId) {
    if (auto* audio = service()) {
        audio->stopEffect(effectId);
    }
}

void AudioEngine::stopAllEffects() {
    AudioEngine& self = *getInstance();
    self.lastPlayed_.clear();
    self.recentEffects_.clear();
    if (auto* audio = service()) {
        audio->stopAllEffects();
    }
}

void AudioEngine::pauseAllEffects() {
    if (auto* audio = service()) {
        audio->pauseAllEffects();
    }
}

void AudioEngine::resumeAllEffects() {
    if (auto* audio = service()) {
        audio->resumeAllEffects();
    }
}

void AudioEngine::end() {
    if (auto* audio = service()) {
        audio->end();
    }
}

std::int64_t AudioEngine::nowMicroseconds() {
    const double seconds = engine::Director::getInstance()->getFrameClock().now();
    // Rounds to the nearest microsecond, since truncating could lose one when the product falls
    // just below a whole number.
    return std::llround(seconds * 1'000'000.0);
}
