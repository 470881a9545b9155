// The synthesiser: effects and music rendered from recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/AudioTestSupport.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"

using namespace horde;
using namespace horde::test;

namespace {
// Renders recipes straight to sample vectors, with no engine or audio device, and judges the sound
// by measurement: sign changes per second for pitch and roughness, RMS for loudness, and the
// largest step between neighbouring samples for clicks. Effects come first, then music loops, and
// both parts also run over the shipped recipes. Plain gives a tone with no attack or decay at full
// volume, so its samples show the bare waveform; tests then change only the fields they are about.
// Expected counts assume 44100 samples a second.
SfxRecipe Plain(Wave wave, float frequency, float seconds = 0.2f) {
    SfxRecipe r;
    r.wave = wave;
    r.frequency = frequency;
    r.attack = 0;
    r.sustain = seconds;
    r.decay = 0;
    r.volume = 1;
    return r;
}
} // namespace

TEST(Synth, SameRecipeSameSamplesAndEveryFieldMatters) {
    SfxRecipe base;
    // Noise is the base because the seed has to make a difference in the table below.
    base.wave = Wave::Noise;
    base.attack = 0.01f;
    base.sustain = 0.05f;
    base.decay = 0.1f;
    base.frequency = 500;
    // Exact equality of every sample: rendering may not depend on the clock, shared random state
    // or an earlier render.
    EXPECT_EQ(RenderSfx(base), RenderSfx(base));

    struct Change {
        const char* field;
        void (*apply)(SfxRecipe&);
    };
    // Each row changes one feature of the base. The arpeggio jump at 0.02 s falls well inside the
    // 0.16 s sound; a jump after its end could not change any sample.
    const Change changes[] = {
        {"seed", [](SfxRecipe& r) { r.seed = 2; }},
        {"frequency", [](SfxRecipe& r) { r.frequency = 900; }},
        {"slide", [](SfxRecipe& r) { r.slide = 2; }},
        {"deltaSlide", [](SfxRecipe& r) { r.deltaSlide = -20; }},
        {"vibrato", [](SfxRecipe& r) { r.vibratoDepth = 0.3f, r.vibratoSpeed = 20; }},
        {"arpeggio", [](SfxRecipe& r) { r.arpeggioMultiplier = 2, r.arpeggioAt = 0.02f; }},
        {"punch", [](SfxRecipe& r) { r.punch = 0.5f; }},
        {"lowPass", [](SfxRecipe& r) { r.lowPass = 800; }},
        {"highPass", [](SfxRecipe& r) { r.highPass = 3000; }},
        {"volume", [](SfxRecipe& r) { r.volume = 0.2f; }},
        {"wave", [](SfxRecipe& r) { r.wave = Wave::Saw; }},
    };
    for (const Change& c : changes) {
        SfxRecipe r = base;
        c.apply(r);
        // This proves only that the field has some effect; the tests further down measure whether
        // several of them have the right one.
        EXPECT_NE(RenderSfx(r), RenderSfx(base)) << c.field;
        EXPECT_EQ(RenderSfx(r), RenderSfx(r)) << c.field;
    }
}

TEST(Synth, EnvelopeLengthAndShapeFollowTheRecipe) {
    struct Case {
        float attack, sustain, decay;
    };
    // Rows leave out one or two phases to catch code that divides by a phase length of zero. The
    // last gives 0.013 * 44100 = 573.3, which must round to 573 samples.
    const Case cases[] = {{0, 0.1f, 0}, {0.05f, 0, 0.2f}, {0.01f, 0.03f, 0.5f}, {0.2f, 0.2f, 0.2f}, {0, 0, 0.013f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << "/" << c.sustain << "/" << c.decay);
        SfxRecipe r = Plain(Wave::Square, 440);
        r.attack = c.attack, r.sustain = c.sustain, r.decay = c.decay;
        auto s = RenderSfx(r);
        // The total is rounded once. Rounding each phase by itself could end up a sample off.
        std::size_t expected = std::size_t(std::lround((c.attack + c.sustain + c.decay) * 44100.0));
        ASSERT_EQ(s.size(), expected);
        ASSERT_EQ(SfxSampleCount(r), expected);
        // A square wave at full volume shows the envelope directly.
        auto at = [&](double t) { return std::abs(s[std::min(s.size() - 1, std::size_t(t * 44100))]); };
        if (c.attack > 0) {
            // The attack is a straight ramp: close to 0 at the start and half way up at half its
            // time.
            EXPECT_LT(at(0), 0.02f);
            EXPECT_NEAR(at(c.attack * 0.5), 0.5f, 0.02f);
        }
        if (c.sustain > 0) {
            EXPECT_NEAR(at(c.attack + c.sustain * 0.5), 1.0f, 1e-4f);
        }
        if (c.decay > 0) {
            EXPECT_NEAR(at(c.attack + c.sustain + c.decay * 0.5), 0.5f, 0.02f);
            // A sound that ended well above zero would click when it stops.
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
}

TEST(Synth, WavesSoundAtTheirFrequency) {
    // Every tone crosses zero twice a period; noise is far rougher than its frequency.
    for (Wave w : {Wave::Square, Wave::Saw, Wave::Sine, Wave::Triangle})
        for (float f : {110.0f, 441.0f, 2000.0f}) {
            auto s = RenderSfx(Plain(w, f));
            // The fixed 10 is there for short counts: over 0.2 s, one crossing more or less
            // already moves the rate by 5 a second.
            EXPECT_NEAR(CrossingsPerSecond(s), 2 * f, 2 * f * 0.03 + 10) << int(w) << " at " << f;
        }
    // A 2000 Hz tone would give 4000 crossings a second; noise has to reach twice that.
    EXPECT_GT(CrossingsPerSecond(RenderSfx(Plain(Wave::Noise, 2000))), 8000);
    // Lower noise rumbles: fewer changes of sign.
    EXPECT_LT(CrossingsPerSecond(RenderSfx(Plain(Wave::Noise, 100))),
              CrossingsPerSecond(RenderSfx(Plain(Wave::Noise, 2000))) / 5);

    // Duty: the part of the period a square wave spends high.
    for (float duty : {0.125f, 0.25f, 0.5f, 0.75f}) {
        // At 441 Hz a period is exactly 100 samples, so duty 0.25 means 25 high samples in each.
        // The incomplete period at the end shifts the share by far less than 0.01.
        SfxRecipe r = Plain(Wave::Square, 441);
        r.duty = duty;
        auto s = RenderSfx(r);
        double high = double(std::count_if(s.begin(), s.end(), [](float v) { return v > 0; })) / double(s.size());
        EXPECT_NEAR(high, duty, 0.01) << duty;
    }
}

TEST(Synth, SlidesArpeggioAndFiltersMoveThePitchAndTone) {
    // A tenth of a second at 44100 samples a second. Sounds measured with firstAndLast must be at
    // least this long, or s.size() - tenth wraps round.
    const std::size_t tenth = 4410;
    auto firstAndLast = [&](const std::vector<float>& s) {
        return std::pair{CrossingsPerSecond(s, 0, tenth), CrossingsPerSecond(s, s.size() - tenth, s.size())};
    };
    {
        SfxRecipe r = Plain(Wave::Sine, 400, 1.0f);
        r.slide = 1; // an octave a second: ends at 800 Hz
        auto [first, last] = firstAndLast(RenderSfx(r));
        // The average pitch over the first tenth is close to the pitch at its middle, 0.05 s: 400
        // * 2^0.05 = 414 Hz, or 828 crossings a second. The last tenth is centred 0.05 s before
        // the end, hence the -0.05.
        EXPECT_NEAR(first, 2 * 400 * std::exp2(0.05), 30);
        EXPECT_NEAR(last, 2 * 800 * std::exp2(-0.05), 40);
    }
    {
        SfxRecipe r = Plain(Wave::Sine, 800, 1.0f);
        r.slide = 0;
        r.deltaSlide = -2; // slide picks up speed downwards: -1 octave after 1 s
        auto [first, last] = firstAndLast(RenderSfx(r));
        // After 0.1 s the pitch has dropped by only 0.01 octave, so the start still measures as
        // 800 Hz.
        EXPECT_NEAR(first, 1600, 40);
        // Over the last tenth the exponent -t*t averages -0.903.
        EXPECT_NEAR(last, 2 * 800 * std::exp2(-0.903), 20);
        // Slides stop at the floor.
        r.deltaSlide = -40;
        // The pitch now falls by 20*t*t octaves and meets 300 Hz after about 0.27 s. The last
        // tenth is therefore steady at the floor, with 600 crossings a second.
        r.minFrequency = 300;
        EXPECT_NEAR(firstAndLast(RenderSfx(r)).second, 600, 20);
    }
    {
        SfxRecipe r = Plain(Wave::Sine, 500, 0.4f);
        r.arpeggioMultiplier = 1.5f;
        r.arpeggioAt = 0.2f;
        auto s = RenderSfx(r);
        // Sample 8820 is 0.2 s, exactly where the arpeggio jumps, so each half holds one steady
        // pitch: 500 Hz, then 500 * 1.5 = 750 Hz.
        EXPECT_NEAR(CrossingsPerSecond(s, 0, 8820), 1000, 15);
        EXPECT_NEAR(CrossingsPerSecond(s, 8820, s.size()), 1500, 15);
    }
    {
        // Low-pass takes the edge off noise; high-pass takes the body out of a low tone.
        SfxRecipe noise = Plain(Wave::Noise, 3000, 0.5f);
        SfxRecipe dull = noise;
        dull.lowPass = 500;
        EXPECT_LT(CrossingsPerSecond(RenderSfx(dull)), CrossingsPerSecond(RenderSfx(noise)) / 3);
        SfxRecipe low = Plain(Wave::Sine, 100, 0.5f);
        SfxRecipe thin = low;
        thin.highPass = 2000;
        // Measured by loudness, because filtering a sine changes its strength and not its pitch.
        // 100 Hz lies more than four octaves below the cut-off.
        EXPECT_LT(Rms(RenderSfx(thin)), Rms(RenderSfx(low)) / 10);
    }
}

// The shipped cues must come out as different sounds: a coin is not a hit.
TEST(Synth, ShippedCuesAreDistinct) {
    SoundRecipes recipes;
    // Stops here if the shipped files have errors, since the comparison below would then say
    // nothing about the cues.
    ASSERT_TRUE(LoadSoundRecipes(HORDE_SOURCE_DATA_DIR, recipes).empty());
    ASSERT_GE(recipes.cues.size(), 5u);
    struct Rendered {
        std::string name;
        std::vector<float> s;
    };
    std::vector<Rendered> all;
    for (auto& [name, r] : recipes.cues) {
        all.push_back({name, RenderSfx(r)});
        EXPECT_GT(Rms(all.back().s), 0.02) << name << " is all but silent";
        EXPECT_LE(all.back().s.size(), std::size_t(44100 * 2)) << name << " is too long for a cue";
    }
    // Two sounds are told apart by length or by brightness (sign changes per second).
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            double la = double(all[i].s.size()), lb = double(all[j].s.size());
            double ba = CrossingsPerSecond(all[i].s), bb = CrossingsPerSecond(all[j].s);
            // The limit is 20% of the longer sound: 10000 and 8500 samples count as equally long,
            // 10000 and 7500 do not. Brightness is judged the same way, and one clear difference
            // is enough.
            bool lengthDiffers = std::abs(la - lb) > 0.2 * std::max(la, lb);
            bool brightnessDiffers = std::abs(ba - bb) > 0.2 * std::max(ba, bb);
            EXPECT_TRUE(lengthDiffers || brightnessDiffers) << all[i].name << " sounds like " << all[j].name;
        }
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    // Letters may be lower case, and C#4 and Db4 are the same pitch. The octave number changes at
    // C, so Cb4 is the B just below C4, at 246.942 Hz and not near 494.
    const Case good[] = {{"A4", 440},       {"a4", 440},     {"A3", 220},      {"C4", 261.626f}, {"C#4", 277.183f},
                         {"Db4", 277.183f}, {"B0", 30.868f}, {"C8", 4186.01f}, {"Cb4", 246.942f}};
    for (const Case& c : good) {
        auto f = NoteFrequency(c.name);
        // The result may hold no value, so it is tested before it is read.
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(*f, c.hz, 0.01f) << c.name;
    }
    // Covers a missing octave, an unknown letter, a doubled sharp, swapped order and a negative
    // octave. A9 is well formed but refused, so there is a highest octave.
    for (const char* bad : {"", "A", "H2", "A9", "A#", "A##4", "4A", "A-1", "Ax4"})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

// [SECTION] Music

namespace {
// Steps use the notation of the music file: "-" holds, "." rests and anything else is a note name.
// Names must be valid, as the frequency is read without a check. A "." leaves the NoteStep as
// constructed, so this relies on the default being a rest.
MusicVoice Voice(Wave wave, std::vector<const char*> steps, float release = 0.05f) {
    MusicVoice v;
    v.wave = wave;
    v.volume = 0.5f;
    v.attack = 0.005f;
    v.decay = 0.05f;
    v.sustain = 0.8f;
    v.release = release;
    for (const char* s : steps) {
        NoteStep n;
        if (std::string(s) == "-")
            n.kind = NoteStep::Kind::Hold;
        else if (std::string(s) != ".")
            n = {NoteStep::Kind::Note, *NoteFrequency(s)};
        v.steps.push_back(n);
    }
    return v;
}

// One bar of 4 beats with 2 steps each, so every voice passed in should have 8 steps. At 120 beats
// a minute a step lasts 0.25 s and the loop 2 s.
MusicRecipe Track(std::vector<MusicVoice> voices) {
    MusicRecipe r;
    r.tempo = 120;
    r.beatsPerBar = 4;
    r.stepsPerBeat = 2;
    r.bars = 1;
    r.volume = 1;
    r.voices = std::move(voices);
    return r;
}
} // namespace

TEST(Music, LoopIsExactlyTheBarsAtTheTempo) {
    MusicRecipe r = Track({Voice(Wave::Sine, {"A3", ".", ".", ".", ".", ".", ".", "."})});
    EXPECT_EQ(MusicStepSamples(r), 11025u); // 120 bpm, eighths: a quarter second
    EXPECT_EQ(RenderMusic(r).size(), 8u * 11025u);
    r.bars = 3;
    r.tempo = 100;
    // Three bars need 3 * 4 * 2 = 24 steps; resize fills the new ones with default steps. At 100
    // beats a minute a step is 0.3 s.
    r.voices[0].steps.resize(24);
    EXPECT_EQ(RenderMusic(r).size(), 24u * MusicStepSamples(r));
    EXPECT_EQ(RenderMusic(r), RenderMusic(r));
}

// The last sample must run on into the first as smoothly as any two
// neighbouring samples inside the loop: otherwise every repeat clicks.
TEST(Music, LoopJoinsWithoutAClick) {
    struct Case {
        const char* what;
        MusicRecipe recipe;
        float topHz;
    };
    // In the first row the opening "-" continues the E3 from the end of the loop. In the second,
    // C4 starts on the last 0.25 s step and its 0.4 s release runs past the end, so the tail has
    // to be mixed into the beginning. topHz is an upper limit for the notes in the row.
    const Case cases[] = {
        {"note held across the end", Track({Voice(Wave::Sine, {"-", ".", "C4", ".", ".", ".", "E3", "-"})}), 262},
        {"release rings past the end", Track({Voice(Wave::Sine, {".", ".", ".", ".", ".", ".", ".", "C4"}, 0.4f)}),
         262},
        {"drone through the whole loop", Track({Voice(Wave::Triangle, {"A2", "-", "-", "-", "-", "-", "-", "-"})}),
         220},
        {"several voices",
         Track({Voice(Wave::Sine, {"A2", "-", "-", "C3", "-", ".", "E2", "-"}),
                Voice(Wave::Triangle, {"E4", ".", "G4", ".", "A4", ".", "B4", "-"}, 0.3f)}),
         494},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = RenderMusic(c.recipe);
        ASSERT_FALSE(s.empty());
        // Pure silence would pass both join checks, so the loop must be audible first.
        ASSERT_GT(Rms(s), 0.01);
        double join = std::abs(s.front() - s.back());
        // A wave of amplitude A at f Hz moves at most 2*pi*f*A/rate per sample
        // (times 2 for a triangle's corners); 0.5 voice volume each.
        double bound = 2.0 * std::numbers::pi * c.topHz * 0.5 / 44100.0 * 2.0 * double(c.recipe.voices.size());
        // For the first row the bound is 2 * pi * 262 * 0.5 / 44100 * 2 = 0.037. It grows with the
        // number of voices, since their steps can add up.
        EXPECT_LE(join, bound) << "first " << s.front() << ", last " << s.back();
        // The second check uses the loop's own samples as the measure: the join may not be the
        // roughest place in it. The 1e-6 leaves room for rounding.
        EXPECT_LE(join, LargestStep(s) + 1e-6);
    }
}

TEST(Music, ShippedTrackLoadsAndLoops) {
    SoundRecipes recipes;
    ASSERT_TRUE(LoadSoundRecipes(HORDE_SOURCE_DATA_DIR, recipes).empty());
    ASSERT_FALSE(recipes.tracks.empty());
    for (auto& [name, r] : recipes.tracks) {
        SCOPED_TRACE(name);
        auto s = RenderMusic(r);
        double seconds = double(r.bars * r.beatsPerBar) * 60.0 / r.tempo;
        // Steps are whole numbers of samples, so a loop may differ slightly from the exact time;
        // 0.01 s allows for that.
        EXPECT_NEAR(double(s.size()) / 44100.0, seconds, 0.01);
        EXPECT_GT(Rms(s), 0.02);
        EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s));
        // Not clipped into a square wall: a mix that leaves headroom.
        auto clipped = std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) >= 0.999f; });
        // Fewer than one sample in a thousand may sit at full scale: below 88 in a 2 s loop of
        // 88200.
        EXPECT_LT(double(clipped) / double(s.size()), 0.001);
    }
}
