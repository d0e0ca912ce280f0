#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioService.h"

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {

// The audio service on SDL_mixer (MP3, OGG, WAV). Effects play on a fixed set of mixer
// channels; pitch other than 1 plays a resampled copy of the effect (faster and higher, or
// slower and lower). Without a usable audio device it opens SDL's silent "dummy" driver, so
// that every operation keeps working where no sound can be heard (servers, CI).
class SdlAudioService : public AudioService {
public:
    static constexpr int kChannelCount = 32;

    SdlAudioService();
    ~SdlAudioService() override;

    // False only when not even the silent driver opened; then nothing plays.
    bool isOpen() const { return open_; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...); "" when not open.
    std::string driverName() const;
    // True while the effect sounds (paused included).
    bool isEffectPlaying(unsigned effectId) const;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned effectId) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    std::size_t getLoadedEffectCount() const override { return effects_.size(); }
    void end() override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    using ChunkPointer = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A resampled copy of an effect; the chunk plays `samples` without owning them.
    struct PitchedEffect {
        std::vector<std::int16_t> samples;
        ChunkPointer chunk;
    };
    // Pitch in hundredths, so that nearly equal pitches share one copy.
    using PitchKey = std::pair<std::string, int>;

    bool openDevice();
    Mix_Chunk* loadEffect(const std::string& fullPath);
    Mix_Chunk* pitchedEffect(const std::string& fullPath, Mix_Chunk* original, float pitch);
    bool loadMusic(const std::string& fullPath);
    void haltChannelsPlaying(const Mix_Chunk* chunk);
    void applyChannelVolume(int channel);
    int channelOf(unsigned effectId) const;

    bool open_ = false;
    int mixerFormat_ = 0;
    int mixerChannels_ = 0;
    std::unordered_map<std::string, ChunkPointer> effects_;
    std::map<PitchKey, PitchedEffect> pitchedEffects_;
    // The effect on each mixer channel (0: none yet) and the gain it was started with.
    std::vector<unsigned> channelEffects_;
    std::vector<float> channelGains_;
    unsigned nextEffectId_ = 1;
    std::unique_ptr<_Mix_Music, MusicDeleter> music_;
    std::string musicPath_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
