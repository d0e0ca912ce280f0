/*
 * Mixes voices into one buffer and turns it into normalized samples. Each added voice runs through
 * oscillator, filters and envelope sample by sample and is summed onto what is already there. The
 * level is settled only in the final step, which needs the loudest sample of the whole mix, so all
 * voices must be added before it.
 */
#include "tools/contentgen/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentgen {
namespace {

// A fixed xorshift generator: the noise is the same on every machine and every run.
class NoiseSource {
public:
    // A xorshift state of zero would stay zero for good, so seed 0 is replaced by a fixed nonzero
    // value.
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x2545F491u : seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to the range from -1 up to just below 1; a state of 2147483648
        // gives 0.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

double oscillator(Voice::Wave wave, double phase, NoiseSource& noise) {
    // Phase counts cycles, not radians, and only its fraction matters: 2.25 becomes 0.25, where
    // the sine is 1, the triangle 0 and the saw -0.4.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Voice::Wave::Sine:
            return std::sin(2 * std::numbers::pi * cycle);
        case Voice::Wave::Square:
            return cycle < 0.5 ? 0.7 : -0.7;
        case Voice::Wave::Triangle:
            return 4 * std::abs(cycle - 0.5) - 1;
        case Voice::Wave::Saw:
            return (2 * cycle - 1) * 0.8;
        case Voice::Wave::Noise:
            return noise.next();
    }
    return 0;
}

// With attack 0.1, hold 0.2 and release 0.4, the level is 0.5 at 0.05 seconds, 1 at 0.2 and about
// 0.076 at 0.5, halfway through the release.
double envelope(const Voice& voice, double t) {
    if (t < voice.attack) {
        return voice.attack > 0 ? t / voice.attack : 1;
    }
    t -= voice.attack;
    if (t < voice.hold) {
        return 1;
    }
    t -= voice.hold;
    if (voice.release <= 0 || t >= voice.release) {
        return 0;
    }
    // Exponential fade that reaches silence exactly at the end of the release.
    const double x = t / voice.release;
    return (std::exp(-5 * x) - std::exp(-5.0)) / (1 - std::exp(-5.0));
}

// The share of the remaining difference a one-pole filter covers per sample: about 0.133 for a
// cutoff of 1000 Hz.
double filterCoefficient(double cutoff) {
    return 1 - std::exp(-2 * std::numbers::pi * cutoff / Synthesizer::kSampleRate);
}

}  // namespace

Synthesizer::Synthesizer(double seconds)
    : mix_(static_cast<std::size_t>(std::ceil(seconds * kSampleRate)), 0.0) {}

double Synthesizer::midiToFrequency(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Synthesizer::add(const Voice& voice) {
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, voice.start) * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(voice.length() * kSampleRate);
    NoiseSource noise(voice.seed);
    double phase = 0;
    double detunedPhase = 0.25;
    double low = 0;
    double highState = 0;
    // A coefficient of 1 makes the low-pass follow its input exactly, which switches it off
    // without a branch in the loop.
    const double lowCoefficient = voice.lowpass > 0 ? filterCoefficient(voice.lowpass) : 1;
    const double highCoefficient = voice.highpass > 0 ? filterCoefficient(voice.highpass) : 0;
    const double ratio = voice.glideTo > 0 ? voice.glideTo / voice.frequency : 1;
    const double detune = std::pow(2.0, voice.detuneCents / 1200.0);
    // Samples past the end of the buffer are dropped; the mix never grows.
    for (std::size_t i = 0; i < count && first + i < mix_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress =
            count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        // The glide is even in pitch: from 440 to 880 Hz it passes about 622 Hz at the midpoint,
        // not 660.
        double frequency = voice.frequency * std::pow(ratio, progress);
        if (voice.vibratoRate > 0) {
            frequency *=
                std::pow(2.0, voice.vibratoDepth *
                                  std::sin(2 * std::numbers::pi * voice.vibratoRate * t) / 12.0);
        }
        // Phase is accumulated rather than computed from the time, so glides and vibrato bend the
        // pitch without a jump in the wave.
        phase += frequency / kSampleRate;
        double sample = oscillator(voice.wave, phase, noise);
        if (voice.detuneCents != 0) {
            detunedPhase += frequency * detune / kSampleRate;
            // Averaging keeps the doubled tone within the range of a single oscillator.
            sample = 0.5 * (sample + oscillator(voice.wave, detunedPhase, noise));
        }
        low += lowCoefficient * (sample - low);
        sample = low;
        if (voice.highpass > 0) {
            // One-pole high-pass: the input less its slow part.
            highState += highCoefficient * (sample - highState);
            sample -= highState;
        }
        mix_[first + i] += sample * envelope(voice, t) * voice.gain;
    }
}

std::vector<float> Synthesizer::finish(double peak) {
    // The tiny floor avoids a division by zero, so a silent mix stays silent.
    double loudest = 1e-9;
    for (const double sample : mix_) {
        loudest = std::max(loudest, std::abs(sample));
    }
    const double scale = peak / loudest;
    std::vector<float> samples(mix_.size());
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        // tanh keeps the loudest peaks round; the rest stays linear.
        const double x = mix_[i] * scale;
        samples[i] = static_cast<float>(std::abs(x) < 0.8 ? x : std::tanh(x));
    }
    return samples;
}

}  // namespace contentgen
