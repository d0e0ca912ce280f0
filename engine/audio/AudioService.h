#pragma once

#include <cstddef>
#include <string>

#include "engine/base/InstalledService.h"

namespace engine {

// The simple audio service of the game: one background music track and many short sound
// effects, files found through the search paths. One service is installed process-wide (SDL_mixer
// in the program, a recorder in tests). Main thread only.
class AudioService : public InstalledService<AudioService> {
public:
    AudioService() = default;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;
    virtual ~AudioService() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    // Replaces the track that plays; `loop` repeats it until stopped.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // `releaseData` also frees the loaded track.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while a track plays, false when stopped or paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Volumes are 0 (silent) to 1 (full) and apply at once, to what already plays as well.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Starts the effect; `pitch` 1 is the recorded rate, `pan` -1 (left) to 1 (right), `gain`
    // 0 to 1 on top of the effects volume. The identifier names the sound for `stopEffect`;
    // 0 when nothing could play (a missing or unreadable file).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    // Stopping an effect that has ended or was never started does nothing.
    virtual void stopEffect(unsigned effectId) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Loads the effect ahead of its first play, so that playing it reads no file.
    virtual void preloadEffect(const std::string& file) = 0;
    // Stops every sound of the effect and frees it.
    virtual void unloadEffect(const std::string& file) = 0;
    // The effects held in memory (preloaded, or loaded by a play), so that a screen's release
    // of its sounds can be checked.
    virtual std::size_t getLoadedEffectCount() const = 0;

    // Stops music and effects and frees everything loaded; the service stays usable.
    virtual void end() = 0;
};

}  // namespace engine
