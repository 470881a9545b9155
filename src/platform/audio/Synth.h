#pragma once
// The sound synthesiser: every sound effect and the music are generated at
// start-up from small recipes (data/sounds/*.json) instead of shipped as
// recordings. The same recipe always renders the same samples.
//
// Effects are one oscillator through an attack/sustain/decay envelope, with
// pitch slides, vibrato, an arpeggio jump and two one-pole filters, in the
// manner of the classic sfxr generator. Music is a loop of steps on a tempo
// grid played by a few voices (bass, melody, drums from noise); notes that
// ring past the end of the loop wrap round to its start, so the rendered
// clip repeats without a seam.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horde {

enum class Wave { Square, Saw, Sine, Triangle, Noise };

struct SfxRecipe {
    Wave wave = Wave::Square;
    // Envelope, in seconds: rise from silence, hold, fall to silence.
    float attack = 0;
    float sustain = 0.1f;
    float decay = 0.1f;
    float punch = 0; // 0..1: the hold starts this much louder and eases back
    // Pitch
    float frequency = 440;        // Hz at the start
    float minFrequency = 20;      // slides never go under this
    float slide = 0;              // octaves per second
    float deltaSlide = 0;         // octaves per second, per second
    float vibratoDepth = 0;       // 0..1, as a fraction of the frequency
    float vibratoSpeed = 0;       // Hz
    float arpeggioMultiplier = 1; // the frequency jumps by this factor...
    float arpeggioAt = 0;         // ...this many seconds in (0: never)
    // Tone
    float duty = 0.5f;   // square wave: the part of each period that is high
    float dutySweep = 0; // change of duty per second
    float lowPass = 0;   // cut-off in Hz; 0: off
    float highPass = 0;  // cut-off in Hz; 0: off
    float volume = 0.5f; // 0..1
    uint32_t seed = 1;   // the noise wave's generator
};

// Samples of attack + sustain + decay at 44.1 kHz.
std::size_t SfxSampleCount(const SfxRecipe& recipe);
std::vector<float> RenderSfx(const SfxRecipe& recipe);

// One step of a voice's part.
struct NoteStep {
    enum class Kind { Rest, Hold, Note }; // ".", "-" (the note before goes on), "A4"
    Kind kind = Kind::Rest;
    float frequency = 0;
};

struct MusicVoice {
    std::string name;
    Wave wave = Wave::Square;
    float volume = 0.3f;
    // ADSR envelope per note, in seconds except sustain (a level, 0..1).
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.05f;
    float duty = 0.5f;
    uint32_t seed = 1;
    std::vector<NoteStep> steps;
};

struct MusicRecipe {
    float tempo = 120; // beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 2;
    int bars = 4;
    float volume = 0.8f;
    std::vector<MusicVoice> voices;

    int StepCount() const { return bars * beatsPerBar * stepsPerBeat; }
};

// Steps fall on whole samples so the loop length is exact.
std::size_t MusicStepSamples(const MusicRecipe& recipe);
std::size_t MusicLoopSamples(const MusicRecipe& recipe);
std::vector<float> RenderMusic(const MusicRecipe& recipe);

// "A4" -> 440, "C#3", "Eb2"; octaves 0 to 8. Empty for anything else.
std::optional<float> NoteFrequency(std::string_view name);

} // namespace horde
