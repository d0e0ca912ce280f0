/*
 * Turns sound recipes into MP3 files in two phases. The first reads the files in order, expands
 * their families into a flat list of jobs and stops at the first problem. The second hands the
 * jobs to the runner, where each one synthesizes, encodes and writes its own sound, and returns
 * the errors of that run. Manifest entries follow once the run is over.
 */
#include "tools/contentgen/SoundBuilder.h"

#include <set>

#include "tools/contentgen/Mp3Encoder.h"
#include "tools/contentgen/MusicComposer.h"
#include "tools/contentgen/Synthesizer.h"
#include "tools/contentgen/VoiceReader.h"

namespace contentgen {
namespace {

constexpr int kEffectBitRate = 128;
constexpr int kMusicBitRate = 96;

struct SoundJob {
    std::string name;
    bool music = false;
    RecipeValue recipe;
    std::string origin;
};

// All voices are read before any is rendered, because the synthesizer needs the total length when
// it is created.
std::optional<std::vector<float>> synthesizeEffect(const RecipeValue& recipe, std::string& error) {
    const RecipeValue* voices = recipe.find("voices");
    if (!voices || !voices->isArray()) {
        error = "an effect needs \"voices\"";
        return std::nullopt;
    }
    std::vector<Voice> all;
    double end = 0;
    for (const RecipeValue& json : voices->asArray()) {
        const std::optional<std::vector<Voice>> read = VoiceReader::read(json, error);
        if (!read) {
            return std::nullopt;
        }
        for (const Voice& voice : *read) {
            // The latest end counts, not the last voice: one that starts at 0.5 and lasts 0.3
            // seconds ends at 0.8, which gives a buffer of 0.82 seconds with the short tail added
            // below.
            end = std::max(end, voice.start + voice.length());
            all.push_back(voice);
        }
    }
    Synthesizer synth(end + 0.02);
    for (const Voice& voice : all) {
        synth.add(voice);
    }
    const RecipeValue* peak = recipe.find("peak");
    return synth.finish(peak && peak->isNumber() ? peak->asNumber() : 0.8);
}

}  // namespace

std::vector<std::string> SoundBuilder::build(const std::vector<std::string>& files,
                                             const BindingLists& lists,
                                             const ParallelRunner& runner, const OutputTree& tree,
                                             std::vector<ManifestEntry>& entries) {
    std::vector<SoundJob> jobs;
    // Shared by all files and by both lists, since effects and music are written to the same
    // folder and an equal name would mean the same output path.
    std::set<std::string> names;
    for (const std::string& path : files) {
        std::string error;
        const std::optional<RecipeValue> file = RecipeValue::parseFile(path, error);
        if (!file) {
            return {error};
        }
        for (const auto& [key, music] : {std::pair{"effects", false}, std::pair{"music", true}}) {
            const RecipeValue* list = file->find(key);
            if (!list) {
                continue;
            }
            if (!list->isArray()) {
                return {path + ": \"" + key + "\" must be an array"};
            }
            const std::string failure =
                Family::expandEach(*list, lists, path, [&](const FamilyInstance& instance) {
                    const std::string name = instance.value.stringOr("name", "");
                    if (name.empty() || !names.insert(name).second) {
                        return path + ": every sound needs a name of its own ('" + name + "')";
                    }
                    jobs.push_back(SoundJob{name, music, instance.value, path});
                    // An empty string means no failure, here and in the jobs below.
                    return std::string();
                });
            if (!failure.empty()) {
                return {failure};
            }
        }
    }
    // The jobs run in parallel but only read the shared list, and their unique names give each a
    // separate output file.
    std::vector<std::string> errors = runner.run(jobs.size(), [&](std::size_t index, unsigned) {
        const SoundJob& job = jobs[index];
        std::string error;
        const std::optional<std::vector<float>> samples =
            job.music ? MusicComposer::compose(job.recipe, error)
                      : synthesizeEffect(job.recipe, error);
        if (!samples) {
            return job.origin + ": sound '" + job.name + "': " + error;
        }
        const std::vector<std::uint8_t> mp3 =
            Mp3Encoder::encode(*samples, job.music ? kMusicBitRate : kEffectBitRate);
        if (mp3.empty()) {
            return "cannot encode " + job.name;
        }
        return tree.write("sound/" + job.name + ".mp3", mp3, error) ? std::string() : error;
    });
    // Adding the entries here rather than inside the jobs keeps them in recipe order and needs no
    // lock on the vector.
    for (const SoundJob& job : jobs) {
        entries.push_back(
            ManifestEntry{"sound/" + job.name + ".mp3", job.music ? "music" : "sound", "", -1});
    }
    return errors;
}

}  // namespace contentgen
