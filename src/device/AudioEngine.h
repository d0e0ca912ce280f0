#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

// The game's single point of contact with the engine's audio service. Sounds are named without
// their extension (every file is an MP3 found through the search paths); two switches mute the
// music and the effects by volume; at most kMaxTrackedEffects effects the game started sound
// together (the next one cuts off the oldest); and `playEffectOneByOne` keeps an effect from
// being started again within half a second. Every operation does nothing (or answers 0/false)
// while no audio service is installed. Main thread only.
class AudioEngine {
public:
    static constexpr std::size_t kMaxTrackedEffects = 16;
    // How long after its start an effect played one by one is not started again.
    static constexpr std::int64_t kOneByOneMicroseconds = 500'000;

    static AudioEngine* getInstance();
    // Drops the switches and the remembered effects; the next use starts afresh.
    static void destroyInstance();

    static void preloadBackgroundMusic(const char* name);
    // Loops the track at `volume`, silent while music is switched off; `volume` is also what
    // switching music on restores.
    static void playBackgroundMusic(const char* name, float volume);
    static void stopBackgroundMusic(bool releaseData);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    // Off keeps the music playing at volume 0.
    static void setBackgroundMusicEnable(bool on);
    // Off keeps effects playing at volume 0.
    static void setEffectsEnable(bool on);

    static void preloadEffect(const char* name);
    static void unloadEffect(const char* name);
    // Plays the effect once at `gain`; with `untracked` it does not count against the cap. The
    // identifier names it for `stopEffect`; 0 when nothing could play.
    static unsigned playEffect(const char* name, float gain, bool untracked);
    // `playEffect` unless the same effect started through here at most half a second ago;
    // returns whether it played. An effect that could not play keeps no start time.
    static bool playEffectOneByOne(const char* name, float gain);
    static void stopEffect(unsigned effectId);
    // Also forgets when each effect was last played one by one.
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    // Shuts the service down at the application's teardown.
    static void end();

    // The file a sound name plays: the name followed by ".mp3".
    static std::string fileOf(const char* name);

private:
    AudioEngine() = default;

    static std::int64_t nowMicroseconds();

    float musicVolume_ = 1.0f;
    bool musicEnabled_ = true;
    float effectsVolume_ = 1.0f;
    bool effectsEnabled_ = true;
    // The effects started through playEffect that may still sound, oldest first.
    std::deque<unsigned> recentEffects_;
    // The last start of each effect played one by one, on the frame clock.
    std::unordered_map<std::string, std::int64_t> lastPlayed_;
};
