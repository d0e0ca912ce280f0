/*
 * Turns the JSON of one voice into concrete Voice values with defaults filled in. readTimbre()
 * reads the settings that do not depend on pitch, and read() uses its result as a template that it
 * copies for each combination of repeat, arpeggio step and chord note. Numbers pass through
 * numberOf(), which accepts literals and expression strings alike. Failures travel upwards as an
 * empty optional with the message in error.
 */
#include "tools/contentgen/VoiceReader.h"

#include <cmath>

#include "tools/contentgen/Expression.h"

namespace contentgen {
namespace {

// A missing key gives the fallback and is not an error; a member that is neither a number nor a
// string is refused. Expressions are evaluated with no variables bound, so they can only use what
// stands in the text itself.
std::optional<double> numberOf(const RecipeValue& object, std::string_view key, double fallback,
                               std::string& error) {
    const RecipeValue* member = object.find(key);
    if (!member) {
        return fallback;
    }
    if (member->isNumber()) {
        return member->asNumber();
    }
    if (member->isString()) {
        std::string text = member->asString();
        // The leading '=' is optional: "=1/4" and "1/4" are evaluated as the same text.
        if (!text.empty() && text.front() == '=') {
            text.erase(0, 1);
        }
        return Expression::evaluate(text, {}, error);
    }
    error = "\"" + std::string(key) + "\" must be a number";
    return std::nullopt;
}

std::optional<std::vector<double>> offsetsOf(const RecipeValue& object, std::string_view key,
                                             std::string& error) {
    const RecipeValue* member = object.find(key);
    if (!member) {
        // One zero offset, not an empty list: read() loops over the offsets, so an empty list
        // would yield no voices.
        return std::vector<double>{0};
    }
    if (!member->isArray()) {
        error = "\"" + std::string(key) + "\" must be an array of semitones";
        return std::nullopt;
    }
    std::vector<double> offsets;
    for (const RecipeValue& value : member->asArray()) {
        // Wrapped in a one-member object so that array entries get the same treatment as named
        // members, expressions included.
        const RecipeValue holder = RecipeValue::Object{{"v", value}};
        const std::optional<double> offset = numberOf(holder, "v", 0, error);
        if (!offset) {
            return std::nullopt;
        }
        offsets.push_back(*offset);
    }
    return offsets;
}

std::optional<Voice::Wave> waveNamed(const std::string& name, std::string& error) {
    if (name == "sine")
        return Voice::Wave::Sine;
    if (name == "square")
        return Voice::Wave::Square;
    if (name == "triangle")
        return Voice::Wave::Triangle;
    if (name == "saw")
        return Voice::Wave::Saw;
    if (name == "noise")
        return Voice::Wave::Noise;
    error = "unknown wave '" + name + "'";
    return std::nullopt;
}

}  // namespace

std::optional<Voice> VoiceReader::readTimbre(const RecipeValue& json, std::string& error) {
    Voice voice;
    const std::optional<Voice::Wave> wave = waveNamed(json.stringOr("wave", "sine"), error);
    const auto attack = numberOf(json, "attack", 0.005, error);
    const auto hold = numberOf(json, "hold", 0, error);
    const auto release = numberOf(json, "release", 0.2, error);
    const auto gain = numberOf(json, "gain", 0.5, error);
    const auto detune = numberOf(json, "detune", 0, error);
    const auto lowpass = numberOf(json, "lowpass", 0, error);
    const auto highpass = numberOf(json, "highpass", 0, error);
    const auto seed = numberOf(json, "seed", 1, error);
    if (!wave || !attack || !hold || !release || !gain || !detune || !lowpass || !highpass ||
        !seed) {
        return std::nullopt;
    }
    voice.wave = *wave;
    voice.attack = *attack;
    voice.hold = *hold;
    voice.release = *release;
    voice.gain = *gain;
    voice.detuneCents = *detune;
    voice.lowpass = *lowpass;
    voice.highpass = *highpass;
    // The seed is held as a whole number, so a fraction is dropped: 2.7 becomes 2.
    voice.seed = static_cast<std::uint32_t>(*seed);
    // Unlike the other settings, both vibrato entries must be plain numbers; expression strings
    // are refused here. Without the key, the Voice defaults stay.
    if (const RecipeValue* vibrato = json.find("vibrato")) {
        if (!vibrato->isArray() || vibrato->asArray().size() != 2 ||
            !vibrato->asArray()[0].isNumber() || !vibrato->asArray()[1].isNumber()) {
            error = "\"vibrato\" must be [rate Hz, depth semitones]";
            return std::nullopt;
        }
        voice.vibratoRate = vibrato->asArray()[0].asNumber();
        voice.vibratoDepth = vibrato->asArray()[1].asNumber();
    }
    return voice;
}

std::optional<std::vector<Voice>> VoiceReader::read(const RecipeValue& json, std::string& error) {
    std::optional<Voice> base = readTimbre(json, error);
    const auto start = numberOf(json, "at", 0, error);
    const auto note = numberOf(json, "note", 69, error);
    const auto frequency = numberOf(json, "freq", 0, error);
    const auto toNote = numberOf(json, "toNote", 0, error);
    const auto toFrequency = numberOf(json, "toFreq", 0, error);
    const auto step = numberOf(json, "step", 0.08, error);
    const auto repeat = numberOf(json, "repeat", 1, error);
    const auto every = numberOf(json, "every", 0.1, error);
    const auto pitchStep = numberOf(json, "pitchStep", 0, error);
    const auto gainStep = numberOf(json, "gainStep", 1, error);
    const auto chord = offsetsOf(json, "chord", error);
    const auto arpeggio = offsetsOf(json, "arp", error);
    if (!base || !start || !note || !frequency || !toNote || !toFrequency || !step || !repeat ||
        !every || !pitchStep || !gainStep || !chord || !arpeggio) {
        return std::nullopt;
    }
    // A positive "freq" wins over "note"; its fallback of 0 marks it as not given.
    const double baseFrequency = *frequency > 0 ? *frequency : Synthesizer::midiToFrequency(*note);
    // The glide is kept as a ratio to the base pitch so that each chord or arpeggio note slides by
    // the same interval. "toFreq" wins over "toNote", which is tested by presence because 0 is
    // itself a valid MIDI note. A ratio of 0 means no glide.
    const double glideRatio = *toFrequency > 0 ? *toFrequency / baseFrequency
                              : json.has("toNote")
                                  ? Synthesizer::midiToFrequency(*toNote) / baseFrequency
                                  : 0;
    std::vector<Voice> voices;
    // The repeat count is truncated, so 2.9 plays twice and anything below 1 gives an empty but
    // successful result. Three chord notes, two arpeggio steps and two repeats give 12 voices.
    for (int r = 0; r < static_cast<int>(*repeat); ++r) {
        for (std::size_t a = 0; a < arpeggio->size(); ++a) {
            for (const double offset : *chord) {
                Voice voice = *base;
                // Offsets add up in semitones, and 12 of them double the frequency. From a base of
                // 440 Hz with "toFreq" 880, an offset of 12 starts at 880 and glides to 1760.
                const double semitones = offset + (*arpeggio)[a] + r * *pitchStep;
                voice.frequency = baseFrequency * std::pow(2.0, semitones / 12.0);
                voice.glideTo = glideRatio > 0 ? voice.frequency * glideRatio : 0;
                // Chord notes share one start. With "at" 0, "every" 0.1 and "step" 0.08, the
                // second arpeggio note of the second repeat starts at 0.18 s.
                voice.start = *start + r * *every + static_cast<double>(a) * *step;
                // Gain changes geometrically per repeat: 0.5 with a "gainStep" of 0.5 gives 0.5,
                // 0.25, 0.125.
                voice.gain = base->gain * std::pow(*gainStep, r);
                // Repeats and arpeggio steps get different seeds, while the notes of one chord
                // share theirs. The second step of the second repeat adds 131 + 17 = 148.
                voice.seed = base->seed + static_cast<std::uint32_t>(r * 131 + a * 17);
                voices.push_back(voice);
            }
        }
    }
    return voices;
}

}  // namespace contentgen
