/*
 * Stands in for a real audio service by logging calls and updating a small model of what would be
 * playing. The operations first append an AudioCall through record, then fill in its remaining
 * fields and change the state that the queries read. No sound file is opened, so names of files
 * that do not exist are accepted as well. The log and the state are separate: clearing the log
 * leaves music, volumes and effects as they were.
 */
#include "engine/audio/RecordingAudioService.h"

#include <algorithm>
#include <iterator>

namespace engine {

using Operation = AudioCall::Operation;

// The returned reference points into calls_ and is valid only until the next call is recorded, so
// callers fill it in at once.
AudioCall& RecordingAudioService::record(Operation operation, const std::string& file) {
    AudioCall& call = calls_.emplace_back();
    call.operation = operation;
    call.file = file;
    return call;
}

void RecordingAudioService::preloadBackgroundMusic(const std::string& file) {
    record(Operation::PreloadBackgroundMusic, file);
}

void RecordingAudioService::playBackgroundMusic(const std::string& file, bool loop) {
    record(Operation::PlayBackgroundMusic, file).loop = loop;
    musicFile_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
}

// The music file name is kept, so backgroundMusicFile still names the last track played after a
// stop.
void RecordingAudioService::stopBackgroundMusic(bool releaseData) {
    record(Operation::StopBackgroundMusic).releaseData = releaseData;
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudioService::pauseBackgroundMusic() {
    record(Operation::PauseBackgroundMusic);
    // Pausing with no track playing leaves nothing paused.
    musicPaused_ = musicPlaying_;
}

void RecordingAudioService::resumeBackgroundMusic() {
    record(Operation::ResumeBackgroundMusic);
    musicPaused_ = false;
}

bool RecordingAudioService::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_;
}

void RecordingAudioService::setBackgroundMusicVolume(float volume) {
    // The log keeps the volume as passed and the state keeps it clamped: 1.5 is logged as 1.5 but
    // reported as 1.
    record(Operation::SetBackgroundMusicVolume).volume = volume;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudioService::setEffectsVolume(float volume) {
    record(Operation::SetEffectsVolume).volume = volume;
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

unsigned RecordingAudioService::playEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
    AudioCall& call = record(Operation::PlayEffect, file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.effectId = nextEffectId_++;
    // Each play gets its own entry, so one file can sound several times at once, while the set
    // below counts it as loaded once.
    soundingEffects_.emplace(call.effectId, file);
    loadedEffects_.insert(file);
    return call.effectId;
}

void RecordingAudioService::stopEffect(unsigned effectId) {
    record(Operation::StopEffect).effectId = effectId;
    soundingEffects_.erase(effectId);
}

void RecordingAudioService::pauseAllEffects() {
    record(Operation::PauseAllEffects);
    effectsPaused_ = true;
}

void RecordingAudioService::resumeAllEffects() {
    record(Operation::ResumeAllEffects);
    effectsPaused_ = false;
}

void RecordingAudioService::stopAllEffects() {
    record(Operation::StopAllEffects);
    soundingEffects_.clear();
    loadedEffects_.clear();
}

void RecordingAudioService::preloadEffect(const std::string& file) {
    record(Operation::PreloadEffect, file);
    loadedEffects_.insert(file);
}

void RecordingAudioService::unloadEffect(const std::string& file) {
    record(Operation::UnloadEffect, file);
    // One file may be sounding under several identifiers, so all entries are searched by value.
    std::erase_if(soundingEffects_, [&file](const auto& entry) { return entry.second == file; });
    loadedEffects_.erase(file);
}

// Volumes, the identifier counter and the log survive, so identifiers are not reused after an end.
void RecordingAudioService::end() {
    record(Operation::End);
    musicPlaying_ = false;
    musicPaused_ = false;
    effectsPaused_ = false;
    soundingEffects_.clear();
    loadedEffects_.clear();
}

// The result is a copy, which stays valid while further calls are recorded.
std::vector<AudioCall> RecordingAudioService::callsOf(Operation operation) const {
    std::vector<AudioCall> matching;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(matching),
                 [operation](const AudioCall& call) { return call.operation == operation; });
    return matching;
}

std::vector<std::string> RecordingAudioService::playedEffects() const {
    std::vector<std::string> files;
    for (const AudioCall& call : callsOf(Operation::PlayEffect)) {
        files.push_back(call.file);
    }
    return files;
}

}  // namespace engine
