/*
 * Composes a piece from a recipe: mode, root, tempo and chord progression become a `Song`, from
 * which harmony, melody and drums are derived. Each of the three adds its voices to one shared
 * `Synthesizer`, whose length is fixed beforehand from the bar count. All timing comes from the
 * song's beat, with four beats to a bar. Random choices start from the recipe's seed, so the same
 * recipe makes the same choices.
 */
#include "tools/contentgen/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "tools/contentgen/Synthesizer.h"
#include "tools/contentgen/VoiceReader.h"

namespace contentgen {
namespace {

// Semitones above the root for each scale degree. Each mode needs seven entries, since the melody
// takes degree 7 as the octave.
const std::map<std::string, std::vector<int>, std::less<>> kModes = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},
    {"dorian", {0, 2, 3, 5, 7, 9, 10}},   {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"harmonic", {0, 2, 3, 5, 7, 8, 11}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
};

// Melody rhythms of one bar, in eighth notes.
const std::vector<std::vector<int>> kRhythms = {
    {2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2},
    {2, 2, 1, 1, 2}, {2, 2, 2, 2},       {1, 1, 2, 1, 1, 2},
};

// Xorshift generator that replays the same sequence for the same seed. The added 1 keeps seed 0
// from producing state 0, which the shifts could never leave.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to count - 1; the count must be positive.
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint32_t>(count)); }

private:
    std::uint32_t state_;
};

// The musical frame shared by all parts. `progression` holds degrees from 1 to 7 and must not be
// empty, because `chordRoot` takes a remainder by its size.
struct Song {
    std::vector<int> mode;
    int root = 60;
    double beat = 0.5;
    int bars = 12;
    std::vector<int> progression;
    bool pentatonic = false;

    double bar() const { return 4 * beat; }
    // The MIDI note of a scale degree counted from 0 (any integer, octaves wrap).
    int degreeNote(int degree) const {
        const int size = static_cast<int>(mode.size());
        // Rounding down, not towards zero, keeps the index valid for negative degrees. In major on
        // root 60, degree 9 gives 60 + 12 + 4 = 76 and degree -1 gives 60 - 12 + 11 = 59.
        const int octave = static_cast<int>(std::floor(static_cast<double>(degree) / size));
        return root + 12 * octave + mode[static_cast<std::size_t>(degree - octave * size)];
    }
    // Repeats the progression over the bars and turns its degrees into 0-based ones: with 1, 5, 6,
    // 4, bar 5 takes the 5 and returns 4.
    int chordRoot(int barIndex) const {
        return progression[static_cast<std::size_t>(barIndex) % progression.size()] - 1;
    }
};

// Takes the timbre by value, so the caller's voice serves as a template for many notes. The attack
// counts as part of the length, and a note shorter than its attack gets no hold.
void addNote(Synthesizer& synth, Voice voice, double start, int note, double length) {
    voice.start = start;
    voice.frequency = Synthesizer::midiToFrequency(note);
    voice.hold = std::max(0.0, length - voice.attack);
    synth.add(voice);
}

void addDrums(Synthesizer& synth, const Song& song, const std::string& style) {
    if (style == "none") {
        return;
    }
    Voice kick;
    kick.frequency = 150;
    kick.glideTo = 42;
    kick.attack = 0.001;
    kick.release = 0.2;
    kick.gain = 0.9;
    Voice snare;
    snare.wave = Voice::Wave::Noise;
    snare.attack = 0.001;
    snare.release = 0.13;
    snare.gain = 0.32;
    snare.highpass = 1200;
    snare.lowpass = 9000;
    // The hat starts as a copy of the snare, so it keeps the noise wave and the attack.
    Voice hat = snare;
    hat.release = 0.035;
    hat.gain = 0.12;
    hat.highpass = 7000;
    hat.lowpass = 0;
    const double sixteenth = song.beat / 4;
    // Per bar of sixteenths: k kick, s snare, h hat.
    static const std::map<std::string, std::string, std::less<>> kPatterns = {
        {"four", "k.h.k.h.k.h.k.h."},  {"rock", "k.h.s.h.kkh.s.h."},
        {"half", "k...h...s...h..."},  {"shuffle", "k..hs..hk..hs..h"},
        {"disco", "khhhkhshkhhhkhsh"}, {"march", "k.s.k.s.k.s.ksss"},
    };
    const auto found = kPatterns.find(style);
    // An unknown style falls back to "four".
    const std::string pattern = found == kPatterns.end() ? kPatterns.at("four") : found->second;
    std::uint32_t seed = 7;
    for (int bar = 0; bar < song.bars; ++bar) {
        for (std::size_t step = 0; step < 16 && step < pattern.size(); ++step) {
            const double at = bar * song.bar() + static_cast<double>(step) * sixteenth;
            const char hit = pattern[step];
            // A rest also selects the hat here, but is skipped before anything is added.
            Voice voice = hit == 'k' ? kick : hit == 's' ? snare : hat;
            if (hit == '.') {
                continue;
            }
            voice.start = at;
            // Counting up gives each hit its own seed, and restarting at 7 on each call keeps the
            // drums repeatable.
            voice.seed = ++seed;
            if (hit == 's') {
                // A snare hit is two voices: the noise and this short pitched body made from the
                // kick.
                Voice body = kick;
                body.frequency = 220;
                body.glideTo = 160;
                body.release = 0.08;
                body.gain = 0.25;
                body.start = at;
                synth.add(body);
            }
            synth.add(voice);
        }
    }
}

void addHarmony(Synthesizer& synth, const Song& song, const Voice& pad, const Voice& bass,
                const Voice* arpeggio) {
    for (int bar = 0; bar < song.bars; ++bar) {
        const int degree = song.chordRoot(bar);
        const double start = bar * song.bar();
        // Every other scale degree makes the triad, so the mode decides whether it is major or
        // minor.
        for (const int tone : {0, 2, 4}) {
            // Shortened by half the release, so the fading chord laps only partly into the next
            // bar.
            addNote(synth, pad, start, song.degreeNote(degree + tone),
                    song.bar() - pad.release * 0.5);
        }
        // Root, fifth, octave, fifth: one bass note per beat, eighths on the last beat.
        const int bassRoot = song.degreeNote(degree) - 24;
        // These are semitones, unlike the scale degrees of the arpeggio, so the fifth is the same
        // in every mode.
        const int pattern[] = {0, 7, 12, 7};
        for (int beat = 0; beat < 4; ++beat) {
            addNote(synth, bass, start + beat * song.beat, bassRoot + pattern[beat],
                    song.beat * 0.7);
        }
        if (arpeggio) {
            // An eight-step figure in scale degrees, played twice per bar and an octave above the
            // chord.
            const int arpTones[] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int step = 0; step < 16; ++step) {
                addNote(synth, *arpeggio, start + step * song.beat / 4,
                        song.degreeNote(degree + arpTones[step % 8]) + 12, song.beat / 4 * 0.6);
            }
        }
    }
}

// The melody walks the scale from chord tone to chord tone; phrase "A" and phrase "B" each
// keep their rhythm wherever they return, which makes the tune recognisable.
void addMelody(Synthesizer& synth, const Song& song, const Voice& lead, std::uint32_t seed) {
    Random rhythmPicker(seed);
    // Rows are the phrases, columns the even and odd bars. Braced lists are evaluated left to
    // right, so the order of the draws is fixed.
    const int phraseRhythms[2][2] = {{rhythmPicker.below(static_cast<int>(kRhythms.size())),
                                      rhythmPicker.below(static_cast<int>(kRhythms.size()))},
                                     {rhythmPicker.below(static_cast<int>(kRhythms.size())),
                                      rhythmPicker.below(static_cast<int>(kRhythms.size()))}};
    int degree = 7;
    for (int bar = 0; bar < song.bars; ++bar) {
        // In each group of eight bars, bars 4 and 5 use phrase B and the others A, an A A B A
        // form.
        const int phrase = (bar / 2) % 4 == 2 ? 1 : 0;
        // Bars 6 and 7 both reuse the random draws of bar 0, and bar 8 starts the cycle again.
        // Only the draws repeat: the notes also depend on the chord and on the previous degree.
        Random pitchPicker(seed * 31u +
                           static_cast<std::uint32_t>((bar / 2) % 4 == 3 ? 0 : bar % 8) + 5u);
        const std::vector<int>& rhythm =
            kRhythms[static_cast<std::size_t>(phraseRhythms[phrase][bar % 2])];
        double at = bar * song.bar();
        const int chord = song.chordRoot(bar) + 7;
        const bool lastBar = bar == song.bars - 1;
        for (std::size_t n = 0; n < rhythm.size(); ++n) {
            // Rhythms count eighths, half a beat each. Every row adds up to 8, which fills the bar
            // exactly.
            const double length = rhythm[n] * song.beat / 2;
            if (n == 0 || rhythm[n] >= 2) {
                // Strong notes land on a chord tone near the last note.
                const int tones[] = {chord, chord + 2, chord + 4, chord + 7};
                // With chord 7 and the last degree 10, the tones 9 and 11 are equally near, and a
                // random draw decides between them. Each tie uses up a draw, so reordering the
                // tones changes the tune.
                int best = tones[0];
                for (const int tone : tones) {
                    if (std::abs(tone - degree) < std::abs(best - degree) ||
                        (std::abs(tone - degree) == std::abs(best - degree) &&
                         pitchPicker.below(2) == 0)) {
                        best = tone;
                    }
                }
                degree = best;
            } else {
                // Single steps are listed twice, which makes them twice as likely as jumps of two.
                const int steps[] = {-2, -1, -1, 1, 1, 2};
                degree += steps[pitchPicker.below(6)];
            }
            // Keeps the tune in a range of ten degrees; in major on root 60 that is notes 67 to
            // 83.
            degree = std::clamp(degree, 4, 13);
            if (song.pentatonic) {
                // Skips the fourth and seventh of the scale.
                const int inScale = ((degree % 7) + 7) % 7;
                if (inScale == 3 || inScale == 6) {
                    --degree;
                }
            }
            // Ends the piece on the root, an octave up, whatever was picked above.
            if (lastBar && n + 1 == rhythm.size()) {
                degree = 7;
            }
            // The note sounds for 85 percent of its slot while the time moves on by all of it,
            // leaving a small gap.
            addNote(synth, lead, at, song.degreeNote(degree), length * 0.85);
            at += length;
        }
    }
}

// Returns the fallback only if the key is absent. A timbre that is given is read without the
// fallback, so it replaces it as a whole.
std::optional<Voice> part(const RecipeValue& music, std::string_view key, Voice fallback,
                          std::string& error) {
    const RecipeValue* json = music.find(key);
    if (!json) {
        return fallback;
    }
    return VoiceReader::readTimbre(*json, error);
}

}  // namespace

// Checks the recipe before any sound is made and returns nullopt if a required value or a timbre
// is unusable.
std::optional<std::vector<float>> MusicComposer::compose(const RecipeValue& music,
                                                         std::string& error) {
    Song song;
    const auto mode = kModes.find(music.stringOr("mode", "major"));
    if (mode == kModes.end()) {
        error = "unknown mode '" + music.stringOr("mode", "") + "'";
        return std::nullopt;
    }
    song.mode = mode->second;
    const RecipeValue* bpm = music.find("bpm");
    const RecipeValue* root = music.find("root");
    const RecipeValue* progression = music.find("progression");
    const RecipeValue* seconds = music.find("seconds");
    const RecipeValue* seed = music.find("seed");
    if (!bpm || !bpm->isNumber() || !root || !root->isNumber() || !progression ||
        !progression->isArray() || progression->asArray().empty()) {
        error = "music needs \"bpm\", \"root\" and a \"progression\" of scale degrees";
        return std::nullopt;
    }
    for (const RecipeValue& degree : progression->asArray()) {
        if (!degree.isNumber() || degree.asNumber() < 1 || degree.asNumber() > 7) {
            error = "progression degrees are 1 to 7";
            return std::nullopt;
        }
        // Fractions are cut off, so a degree of 4.5 counts as 4.
        song.progression.push_back(static_cast<int>(degree.asNumber()));
    }
    song.root = static_cast<int>(root->asNumber());
    song.beat = 60.0 / bpm->asNumber();
    song.pentatonic = music.boolOr("pentatonic", false);
    const double minimum = seconds && seconds->isNumber() ? seconds->asNumber() : 24;
    const int unit = static_cast<int>(song.progression.size());
    // Rounds up to whole progressions, so the piece never stops partway through one. At 120 bpm a
    // bar lasts 2 seconds: four chords and 24 seconds give 12 bars, 25 seconds give 16.
    song.bars = static_cast<int>(std::ceil(minimum / song.bar() / unit)) * unit;

    Voice pad;
    pad.wave = Voice::Wave::Saw;
    pad.attack = 0.08;
    pad.release = 0.4;
    pad.gain = 0.12;
    pad.lowpass = 1800;
    pad.detuneCents = 8;
    Voice bass;
    bass.wave = Voice::Wave::Triangle;
    bass.attack = 0.005;
    bass.release = 0.12;
    bass.gain = 0.45;
    Voice lead;
    lead.wave = Voice::Wave::Square;
    lead.attack = 0.01;
    lead.release = 0.12;
    lead.gain = 0.2;
    lead.lowpass = 4000;
    const std::optional<Voice> padVoice = part(music, "pad", pad, error);
    const std::optional<Voice> bassVoice = part(music, "bass", bass, error);
    const std::optional<Voice> leadVoice = part(music, "lead", lead, error);
    // The arpeggio has no default part. Nullopt can mean absent or unreadable, which is why the
    // check below asks for the key again.
    const std::optional<Voice> arpVoice =
        music.has("arp") ? part(music, "arp", lead, error) : std::nullopt;
    if (!padVoice || !bassVoice || !leadVoice || (music.has("arp") && !arpVoice)) {
        return std::nullopt;
    }
    Synthesizer synth(song.bars * song.bar());
    addHarmony(synth, song, *padVoice, *bassVoice, arpVoice ? &*arpVoice : nullptr);
    addMelody(synth, song, *leadVoice,
              seed && seed->isNumber() ? static_cast<std::uint32_t>(seed->asNumber()) : 1u);
    addDrums(synth, song, music.stringOr("drums", "four"));
    return synth.finish(0.85);
}

}  // namespace contentgen
