#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace horde {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// [SECTION] Oscillator
// Phase runs 0..1 per period. The noise wave holds a fresh random value for
// each 1/32 of a period, so its "frequency" sets how rough it sounds.
class Oscillator {
public:
    explicit Oscillator(Wave wave, uint32_t seed) : m_wave(wave), m_rng(seed ? seed : 1) { m_noise = NextNoise(); }

    float Next(double frequency, double duty) {
        float out = 0;
        switch (m_wave) {
        case Wave::Square:
            out = m_phase < duty ? 1.0f : -1.0f;
            break;
        case Wave::Saw:
            out = float(2.0 * m_phase - 1.0);
            break;
        case Wave::Sine:
            out = float(std::sin(kTwoPi * m_phase));
            break;
        case Wave::Triangle:
            out = float(1.0 - 4.0 * std::abs(m_phase - 0.5));
            break;
        case Wave::Noise:
            out = m_noise;
            break;
        }
        double before = m_phase;
        m_phase += frequency / kRate;
        m_phase -= std::floor(m_phase);
        if (m_wave == Wave::Noise && (int(m_phase * 32) != int(before * 32) || frequency * 32 >= kRate))
            m_noise = NextNoise();
        return out;
    }

private:
    float NextNoise() {
        // xorshift32: tiny, and the same on every platform.
        m_rng ^= m_rng << 13;
        m_rng ^= m_rng >> 17;
        m_rng ^= m_rng << 5;
        return float(double(m_rng) / 4294967295.0 * 2.0 - 1.0);
    }

    Wave m_wave;
    uint32_t m_rng;
    double m_phase = 0;
    float m_noise = 0;
};

// One-pole filters; a cut-off of 0 lets everything through.
struct OnePole {
    explicit OnePole(double cutoff)
        : a(cutoff > 0 ? 1.0 - std::exp(-kTwoPi * std::min(cutoff, kRate / 2) / kRate) : 1.0) {}
    double a;
    double y = 0;
    double LowPass(double x) { return y += a * (x - y); }
};

} // namespace

// [SECTION] Sound effects

std::size_t SfxSampleCount(const SfxRecipe& r) {
    double seconds = double(std::max(r.attack, 0.0f)) + std::max(r.sustain, 0.0f) + std::max(r.decay, 0.0f);
    return std::size_t(std::lround(seconds * kRate));
}

std::vector<float> RenderSfx(const SfxRecipe& r) {
    std::size_t n = SfxSampleCount(r);
    std::vector<float> out(n);
    Oscillator osc(r.wave, r.seed);
    OnePole low(r.lowPass);
    OnePole highBase(r.highPass);
    bool highPass = r.highPass > 0;
    double attack = std::max(r.attack, 0.0f), sustain = std::max(r.sustain, 0.0f), decay = std::max(r.decay, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double env;
        if (t < attack)
            env = t / attack;
        else if (t < attack + sustain)
            env = 1.0 + r.punch * (1.0 - (t - attack) / sustain);
        else
            env = decay > 0 ? std::max(0.0, 1.0 - (t - attack - sustain) / decay) : 0.0;

        // Slides in closed form rather than by accumulation: no drift, same result everywhere.
        double f = r.frequency * std::exp2(r.slide * t + 0.5 * r.deltaSlide * t * t);
        if (r.arpeggioAt > 0 && t >= r.arpeggioAt) f *= r.arpeggioMultiplier;
        if (r.vibratoDepth > 0) f *= 1.0 + r.vibratoDepth * std::sin(kTwoPi * r.vibratoSpeed * t);
        f = std::clamp(f, double(std::max(r.minFrequency, 1.0f)), kRate / 2);
        double duty = std::clamp(double(r.duty) + r.dutySweep * t, 0.05, 0.95);

        double x = osc.Next(f, duty);
        x = low.LowPass(x);
        if (highPass) x -= highBase.LowPass(x);
        out[i] = float(std::clamp(x * env * r.volume, -1.0, 1.0));
    }
    return out;
}

// [SECTION] Music

std::size_t MusicStepSamples(const MusicRecipe& r) {
    if (!(r.tempo > 0) || r.stepsPerBeat <= 0) return 0;
    return std::size_t(std::lround(kRate * 60.0 / (double(r.tempo) * r.stepsPerBeat)));
}

std::size_t MusicLoopSamples(const MusicRecipe& r) {
    return r.StepCount() > 0 ? MusicStepSamples(r) * std::size_t(r.StepCount()) : 0;
}

std::vector<float> RenderMusic(const MusicRecipe& r) {
    const std::size_t loop = MusicLoopSamples(r);
    const std::size_t stepLen = MusicStepSamples(r);
    std::vector<double> mix(loop, 0.0);
    if (loop == 0) return {};
    const int steps = r.StepCount();

    for (const MusicVoice& v : r.voices) {
        if (int(v.steps.size()) != steps) continue; // the loader rejects these; never render a ragged part
        Oscillator noise(Wave::Noise, v.seed);      // one generator per voice, used in step order
        const double attack = std::max(v.attack, 0.0f) * kRate;
        const double decay = std::max(v.decay, 0.0f) * kRate;
        const double release = std::max(v.release, 0.0f) * kRate;
        const double sustain = std::clamp(v.sustain, 0.0f, 1.0f);
        auto level = [&](double j) {
            if (j < attack) return j / attack;
            if (j < attack + decay) return 1.0 - (1.0 - sustain) * (j - attack) / decay;
            return sustain;
        };
        for (int s = 0; s < steps; ++s) {
            if (v.steps[s].kind != NoteStep::Kind::Note) continue;
            // The note lasts while the steps after it say "-", round the end of the loop too.
            int held = 1;
            while (held < steps && v.steps[(s + held) % steps].kind == NoteStep::Kind::Hold)
                ++held;
            std::size_t noteLen = std::size_t(held) * stepLen;
            if (held == steps) {
                // A note held through the whole loop is a drone: no envelope,
                // and tuned to a whole number of periods per loop so it joins up.
                double periods = std::max(1.0, std::round(v.steps[s].frequency * double(loop) / kRate));
                double f = v.wave == Wave::Noise ? v.steps[s].frequency : periods * kRate / double(loop);
                Oscillator tone(v.wave, v.seed);
                Oscillator& osc = v.wave == Wave::Noise ? noise : tone;
                std::size_t begin = std::size_t(s) * stepLen;
                for (std::size_t j = 0; j < loop; ++j)
                    mix[(begin + j) % loop] += osc.Next(f, v.duty) * sustain * v.volume;
                continue;
            }
            // A tail longer than the rest of the loop would overlap the note's own next start.
            std::size_t tail = std::min(std::size_t(std::lround(release)), loop - std::min(loop, noteLen));
            double endLevel = level(double(noteLen));
            Oscillator tone(v.wave, v.seed);
            Oscillator& osc = v.wave == Wave::Noise ? noise : tone;
            std::size_t begin = std::size_t(s) * stepLen;
            for (std::size_t j = 0; j < noteLen + tail; ++j) {
                double env = j < noteLen ? level(double(j)) : endLevel * (1.0 - double(j - noteLen) / double(tail));
                double x = osc.Next(v.steps[s].frequency, v.duty);
                mix[(begin + j) % loop] += x * env * v.volume;
            }
        }
    }
    std::vector<float> out(loop);
    for (std::size_t i = 0; i < loop; ++i)
        out[i] = float(std::clamp(mix[i] * r.volume, -1.0, 1.0));
    return out;
}

std::optional<float> NoteFrequency(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name.size() == 3) {
        if (name[1] == '#')
            ++semitone;
        else if (name[1] == 'b')
            --semitone;
        else
            return std::nullopt;
        i = 2;
    }
    if (name[i] < '0' || name[i] > '8') return std::nullopt;
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + semitone;
    return float(440.0 * std::exp2((midi - 69) / 12.0));
}

} // namespace horde
