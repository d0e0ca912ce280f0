/*
 * Plays music and effects through SDL_mixer. If neither attempt to open a device succeeds, open_
 * stays false and requests to load or play do nothing. Decoded effects are cached by full path,
 * and resampled copies by path and pitch. Two parallel vectors hold, for each mixer channel, the
 * identifier and gain of the last effect started there, which is how an identifier leads back to
 * its channel. Channels are halted before the sample memory they read is released.
 */
#include "engine/audio/SdlAudioService.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// SDL_mixer's Mix_LoadWAV leaks the file's SDL_RWops when it does not recognise the format, so
// the file is opened and closed here.
Mix_Chunk* decodeEffect(const std::string& fullPath) {
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    // The zero tells the mixer not to close the file, so it is closed exactly once below, whether
    // or not decoding worked.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
// Pitch is held to this range, so a resampled copy is at most four times as long as its original.
constexpr float kMinimumPitch = 0.25f;
constexpr float kMaximumPitch = 4.0f;

// The mixer counts volume in whole steps up to MIX_MAX_VOLUME (128), so 0.5 becomes 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        // If the subsystem stayed up, it would keep the driver just tried, and the second attempt
        // in openDevice could not select another.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::string resolve(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

// The full path of a sound to load; empty, and logged, when there is no such file.
std::string resolveToLoad(const std::string& file) {
    return FileUtils::getInstance()->fullPathOfResource(file, MissingResource::Sound);
}

}  // namespace

// For a chunk made by Mix_QuickLoad_RAW this frees only the chunk itself; its samples belong to
// the vector in the PitchedEffect.
void SdlAudioService::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void SdlAudioService::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

SdlAudioService::SdlAudioService() {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    open_ = openDevice();
    if (!open_) {
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    // The opened format can differ from the requested one, and pitchedEffect needs the actual
    // values to interpret decoded samples.
    Mix_QuerySpec(&frequency, &format, &mixerChannels_);
    mixerFormat_ = format;
    const int channels = Mix_AllocateChannels(kChannelCount);
    // Sized by the number of channels granted, so a channel number from the mixer is a valid index
    // into both vectors. Identifier 0 marks a channel not used yet.
    channelEffects_.assign(static_cast<std::size_t>(channels), 0);
    channelGains_.assign(static_cast<std::size_t>(channels), 1.0f);
}

SdlAudioService::~SdlAudioService() {
    if (open_) {
        // Chunks and music are freed while the mixer is still open.
        end();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

bool SdlAudioService::openDevice() {
    if (openMixer()) {
        return true;
    }
    // No device (or no driver): the silent driver takes the mix at a real device's pace. The
    // override beats an SDL_AUDIODRIVER that names a driver which cannot open.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = openMixer();
    // The hint matters only while the audio subsystem starts, so dropping it here keeps the
    // override from affecting later starts.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

std::string SdlAudioService::driverName() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void SdlAudioService::preloadBackgroundMusic(const std::string& file) {
    if (open_) {
        loadMusic(resolveToLoad(file));
    }
}

// Makes the file the current track, reusing it if it is already loaded. An empty path returns
// before anything is touched, so a missing file leaves the old track playing, whereas a file that
// cannot be decoded stops and frees it.
bool SdlAudioService::loadMusic(const std::string& fullPath) {
    if (fullPath.empty()) {
        return false;
    }
    if (music_ && musicPath_ == fullPath) {
        return true;
    }
    Mix_HaltMusic();
    music_.reset(Mix_LoadMUS(fullPath.c_str()));
    musicPath_ = music_ ? fullPath : "";
    if (!music_) {
        Log::warning("audio", "music cannot be decoded: " + fullPath);
    }
    return music_ != nullptr;
}

void SdlAudioService::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_ || !loadMusic(resolveToLoad(file))) {
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Music takes a number of plays, where 1 means once; effects take a number of repeats, where 0
    // means once. In both, -1 loops without end.
    Mix_PlayMusic(music_.get(), loop ? -1 : 1);
}

void SdlAudioService::stopBackgroundMusic(bool releaseData) {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    if (releaseData) {
        music_.reset();
        musicPath_.clear();
    }
}

void SdlAudioService::pauseBackgroundMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void SdlAudioService::resumeBackgroundMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

bool SdlAudioService::isBackgroundMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioService::setBackgroundMusicVolume(float volume) {
    // Stored even without a device; playBackgroundMusic applies it again whenever a track starts.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

void SdlAudioService::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Without a device the vector is empty and only the stored volume changes.
    for (int channel = 0; channel < static_cast<int>(channelEffects_.size()); ++channel) {
        applyChannelVolume(channel);
    }
}

// Gain and effects volume multiply: 0.5 and 0.5 give 0.25, which is mixer volume 32.
void SdlAudioService::applyChannelVolume(int channel) {
    Mix_Volume(channel,
               mixerVolume(channelGains_[static_cast<std::size_t>(channel)] * effectsVolume_));
}

// The cache keeps ownership of the returned chunk, which is valid until unloadEffect or end.
// Failed decodes are not cached, so the next request tries the file again.
Mix_Chunk* SdlAudioService::loadEffect(const std::string& fullPath) {
    if (fullPath.empty()) {
        return nullptr;
    }
    auto found = effects_.find(fullPath);
    if (found == effects_.end()) {
        ChunkPointer chunk(decodeEffect(fullPath));
        if (!chunk) {
            Log::warning("audio", "effect cannot be decoded: " + fullPath);
            return nullptr;
        }
        found = effects_.emplace(fullPath, std::move(chunk)).first;
    }
    return found->second.get();
}

Mix_Chunk* SdlAudioService::pitchedEffect(const std::string& fullPath, Mix_Chunk* original,
                                          float pitch) {
    // Rounding to hundredths bounds the number of cached copies per effect: 1.256 and 1.26 share
    // the copy for 126, and 1.004 plays the original.
    const int hundredths =
        static_cast<int>(std::lround(std::clamp(pitch, kMinimumPitch, kMaximumPitch) * 100.0f));
    // Only the mixer's 16-bit output can be resampled here; other formats keep their pitch.
    if (hundredths == 100 || mixerFormat_ != AUDIO_S16SYS) {
        return original;
    }
    PitchedEffect& pitched = pitchedEffects_[{fullPath, hundredths}];
    if (!pitched.chunk) {
        const std::span<const std::int16_t> samples(
            reinterpret_cast<const std::int16_t*>(original->abuf),
            original->alen / sizeof(std::int16_t));
        // The samples must stay in the cache entry, because the chunk made below refers to their
        // memory without copying it.
        pitched.samples = shiftPitch(samples, mixerChannels_, hundredths / 100.0f);
        pitched.chunk.reset(
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitched.samples.data()),
                              static_cast<Uint32>(pitched.samples.size() * sizeof(std::int16_t))));
    }
    // If no chunk could be made, the effect still plays at its recorded pitch.
    return pitched.chunk ? pitched.chunk.get() : original;
}

unsigned SdlAudioService::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    if (!open_) {
        return 0;
    }
    const std::string fullPath = resolveToLoad(file);
    Mix_Chunk* chunk = loadEffect(fullPath);
    if (!chunk) {
        return 0;
    }
    chunk = pitchedEffect(fullPath, chunk, pitch);
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        return 0;  // every channel busy
    }
    const auto index = static_cast<std::size_t>(channel);
    // This replaces the identifier of the sound that used the channel before, so a late stopEffect
    // for that one cannot halt the new sound.
    channelEffects_[index] = nextEffectId_++;
    channelGains_[index] = std::clamp(gain, 0.0f, 1.0f);
    applyChannelVolume(channel);
    const float clampedPan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the opposite side: pan 0.5 gives left 128 and right 255, and pan 0
    // leaves both at 255.
    Mix_SetPanning(channel,
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - clampedPan))),
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + clampedPan))));
    return channelEffects_[index];
}

int SdlAudioService::channelOf(unsigned effectId) const {
    // Unused channels hold 0, so searching for it would return a channel that no effect was
    // started on.
    if (effectId == 0) {
        return -1;
    }
    const auto found = std::find(channelEffects_.begin(), channelEffects_.end(), effectId);
    return found == channelEffects_.end() ? -1 : static_cast<int>(found - channelEffects_.begin());
}

// An identifier stays in its slot after the sound ends, so the mixer is asked as well. A paused
// effect still counts as playing.
bool SdlAudioService::isEffectPlaying(unsigned effectId) const {
    const int channel = channelOf(effectId);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioService::stopEffect(unsigned effectId) {
    const int channel = channelOf(effectId);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlAudioService::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void SdlAudioService::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

void SdlAudioService::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudioService::preloadEffect(const std::string& file) {
    if (open_) {
        loadEffect(resolveToLoad(file));
    }
}

void SdlAudioService::haltChannelsPlaying(const Mix_Chunk* chunk) {
    for (int channel = 0; channel < static_cast<int>(channelEffects_.size()); ++channel) {
        // A finished channel can still report its last chunk, so only channels that are in use are
        // compared.
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) {
            Mix_HaltChannel(channel);
        }
    }
}

void SdlAudioService::unloadEffect(const std::string& file) {
    // Both caches are keyed by full path, so the name must be resolved in the same way before the
    // lookup.
    const std::string fullPath = resolve(file);
    const auto found = effects_.find(fullPath);
    if (found == effects_.end()) {
        return;
    }
    // Each pitch has a chunk of its own, so halting the original's channels would not reach the
    // copies; they are halted and erased one by one.
    for (auto pitched = pitchedEffects_.begin(); pitched != pitchedEffects_.end();) {
        if (pitched->first.first == fullPath) {
            haltChannelsPlaying(pitched->second.chunk.get());
            pitched = pitchedEffects_.erase(pitched);
        } else {
            ++pitched;
        }
    }
    haltChannelsPlaying(found->second.get());
    effects_.erase(found);
}

void SdlAudioService::end() {
    if (!open_) {
        return;
    }
    // Halting comes first, so that the mixer no longer reads the resampled sample vectors when the
    // caches are cleared.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    pitchedEffects_.clear();
    effects_.clear();
    music_.reset();
    musicPath_.clear();
}

}  // namespace engine
