#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/audio/AudioService.h"

namespace engine {

// An audio service that plays nothing and records every operation in call order, for tests.
// It keeps the state a real service reports: the music playing or paused, both volumes, and
// which effects still sound (until stopped; recorded effects never end on their own).
class RecordingAudioService : public AudioService {
public:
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
    // Identifiers count up from 1.
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned effectId) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    // As a real service: an effect is loaded by its preload or its first play.
    std::size_t getLoadedEffectCount() const override { return loadedEffects_.size(); }
    void end() override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOf(AudioCall::Operation operation) const;
    // The files of the effects played, in order.
    std::vector<std::string> playedEffects() const;
    const std::string& backgroundMusicFile() const { return musicFile_; }
    bool isEffectSounding(unsigned effectId) const { return soundingEffects_.contains(effectId); }
    bool areEffectsPaused() const { return effectsPaused_; }
    void clear() { calls_.clear(); }

private:
    AudioCall& record(AudioCall::Operation operation, const std::string& file = {});

    std::vector<AudioCall> calls_;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool effectsPaused_ = false;
    unsigned nextEffectId_ = 1;
    // The file of every effect still sounding, by identifier.
    std::map<unsigned, std::string> soundingEffects_;
    std::set<std::string> loadedEffects_;
};

}  // namespace engine
