#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contentgen {

// One sounding note of a synthesized sound.
struct Voice {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Wave::Sine;
    double start = 0;        // seconds from the sound's beginning
    double frequency = 440;  // at the start; Hz
    double glideTo = 0;      // Hz at the end of the voice, 0: no glide (exponential otherwise)
    double attack = 0.005;   // seconds to full level
    double hold = 0;         // seconds at full level
    double release = 0.2;    // seconds of exponential fade after the hold
    double gain = 0.5;
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    double detuneCents = 0;   // a second oscillator this far off thickens the tone
    double lowpass = 0;       // Hz cut-off of a one-pole filter, 0: none
    double highpass = 0;      // Hz
    double pan = 0;           // unused for mono output, kept for stereo music
    std::uint32_t seed = 1;   // noise

    double length() const { return attack + hold + release; }
};

// Renders voices into a mono float buffer at 44.1 kHz: oscillators, exponential glides,
// envelopes, vibrato, detuned doubling, one-pole filters and seeded noise. Deterministic.
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    explicit Synthesizer(double seconds);
    void add(const Voice& voice);
    // Scales the mix to `peak` (0-1) and rounds it off with a gentle limiter.
    std::vector<float> finish(double peak);
    static double midiToFrequency(double note);

private:
    std::vector<double> mix_;
};

}  // namespace contentgen
