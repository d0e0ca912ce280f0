#pragma once

#include <string>

namespace engine {

// One call made on an audio service, as a RecordingAudioService keeps it. Only the fields of
// the call's operation are set; the others keep their defaults.
struct AudioCall {
    enum class Operation {
        PreloadBackgroundMusic,
        PlayBackgroundMusic,
        StopBackgroundMusic,
        PauseBackgroundMusic,
        ResumeBackgroundMusic,
        SetBackgroundMusicVolume,
        SetEffectsVolume,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        PreloadEffect,
        UnloadEffect,
        End,
    };

    Operation operation = Operation::End;
    std::string file;
    bool loop = false;
    bool releaseData = false;
    float volume = 0.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    // The effect started (PlayEffect) or named (StopEffect).
    unsigned effectId = 0;
};

}  // namespace engine
