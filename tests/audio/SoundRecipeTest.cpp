// Sound recipes in data/sounds: loading, the data check, and the bank.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioTestSupport.h"
#include "platform/audio/SoundBank.h"
#include "platform/data/DataCatalog.h"

using namespace horde;
using namespace horde::test;

namespace {
// Writes small JSON files to a scratch directory, loads them and compares the resulting errors or
// recipes with what was written; the shipped data then goes through the same loader, the catalog's
// data check and the sound bank. The loader reads sounds.json and music.json together and a
// missing file is itself an error, so a test that breaks one file needs a good copy of the other.
// These two constants are those copies.
constexpr const char* kGoodSounds = R"({"cues": {"coin": {"wave": "square", "sustain": 0.05, "decay": 0.2}}})";
// One bar at one step a beat needs four steps, as a bar has 4 beats when the file does not say
// otherwise.
constexpr const char* kGoodMusic = R"({"tracks": {"t": {"tempo": 120, "bars": 1, "stepsPerBeat": 1,
    "voices": {"bass": {"wave": "sine", "notes": ["A2 - . E2"]}}}}})";

// Plain strings let whole error lists be compared with ==, and a failure then prints the messages.
std::vector<std::string> Strings(const std::vector<DataError>& errors) {
    std::vector<std::string> out;
    for (auto& e : errors)
        out.push_back(e.ToString());
    return out;
}

// An empty errors list does not mean the load succeeds: it marks the row whose message is only
// checked by its beginning.
struct BadCase {
    const char* what;
    const char* sounds; // null: the good file
    const char* music;
    std::vector<std::string> errors;
};
} // namespace

TEST(SoundRecipes, EveryMistakeNamesFileAndField) {
    // The lists are compared whole, so order and wording both count. Errors need not follow the
    // order of the file: vibrato.speed is reported before volume, which is written first. Rows
    // with two errors show that loading goes on after the first mistake. In the note messages
    // notes[0] counts from 0 but steps count from 1, so H2, the second entry, is step 2. The
    // ragged part needs 2 * 4 * 1 = 8 steps and has 4 + 2 = 6.
    const BadCase cases[] = {
        {"misspelt wave",
         R"({"cues": {"coin": {"wave": "squre"}}})",
         nullptr,
         {R"(data/sounds/sounds.json: cues.coin.wave: expected one of "square", "saw", "sine", "triangle", "noise", got "squre")"}},
        {"misspelt field",
         R"({"cues": {"coin": {"wave": "saw", "frequncy": 300}}})",
         nullptr,
         {"data/sounds/sounds.json: cues.coin.frequncy: unknown field"}},
        {"missing wave",
         R"({"cues": {"hit": {"decay": 0.1}}})",
         nullptr,
         {"data/sounds/sounds.json: cues.hit.wave: missing field"}},
        {"out of range, nested",
         R"({"cues": {"zap": {"wave": "sine", "volume": 2, "vibrato": {"depth": 0.1}}}})",
         nullptr,
         {"data/sounds/sounds.json: cues.zap.vibrato.speed: missing field",
          "data/sounds/sounds.json: cues.zap.volume: expected a number from 0 to 1, got 2"}},
        {"no length",
         R"({"cues": {"pop": {"wave": "sine", "sustain": 0, "decay": 0}}})",
         nullptr,
         {"data/sounds/sounds.json: cues.pop: the sound has no length: attack + sustain + decay must be more than 0"}},
        {"not json", "{\"cues\": {", nullptr, {}}, // parse error: checked for file name only below
        {"bad note",
         nullptr,
         R"({"tracks": {"t": {"tempo": 120, "bars": 1, "stepsPerBeat": 1,
            "voices": {"bass": {"wave": "sine", "notes": ["A2 H2 . E2"]}}}}})",
         {R"(data/sounds/music.json: tracks.t.voices.bass.notes[0]: step 2: "H2" is not a note; write a note such as A3 or C#4, "-" to hold or "." to rest)"}},
        {"ragged part",
         nullptr,
         R"({"tracks": {"t": {"tempo": 120, "bars": 2, "stepsPerBeat": 1,
            "voices": {"bass": {"wave": "sine", "notes": ["A2 - . E2", "A2 -"]}}}}})",
         {"data/sounds/music.json: tracks.t.voices.bass.notes: expected 8 steps (2 bars of 4 beats, 1 steps a beat), "
          "got 6"}},
        {"clicking envelope and no tempo",
         nullptr,
         R"({"tracks": {"t": {"bars": 1, "stepsPerBeat": 1,
            "voices": {"kick": {"wave": "noise", "attack": 0, "notes": ["C2 . . ."]}}}}})",
         {"data/sounds/music.json: tracks.t.tempo: missing field",
          "data/sounds/music.json: tracks.t.voices.kick.attack: expected a number from 0.001 to 4, got 0"}},
        {"no voices",
         nullptr,
         R"({"tracks": {"t": {"tempo": 90, "bars": 1, "voices": {}}}})",
         {"data/sounds/music.json: tracks.t.voices: a track needs at least one voice"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each row, so no file from the row before can be picked up.
        ScratchDir dir;
        dir.Write("sounds/sounds.json", c.sounds ? c.sounds : kGoodSounds);
        dir.Write("sounds/music.json", c.music ? c.music : kGoodMusic);
        SoundRecipes recipes;
        auto errors = Strings(LoadSoundRecipes(dir.Path(), recipes));
        if (c.errors.empty()) {
            ASSERT_EQ(errors.size(), 1u);
            // rfind with position 0 returns 0 only if the text starts with the prefix. The rest of
            // a parse error is left open, so the parser's wording may change.
            EXPECT_EQ(errors[0].rfind("data/sounds/sounds.json: line 1", 0), 0u) << errors[0];
        } else {
            EXPECT_EQ(errors, c.errors);
        }
    }
}

TEST(SoundRecipes, GoodFilesReadAsWritten) {
    ScratchDir dir;
    dir.Write("sounds/sounds.json", R"({"cues": {"zap": {"wave": "saw", "attack": 0.01, "sustain": 0.02,
        "decay": 0.3, "frequency": 660, "slide": -2, "arpeggio": {"multiplier": 2, "at": 0.1},
        "vibrato": {"depth": 0.1, "speed": 8}, "lowPass": 4000, "volume": 0.4, "seed": 9}}})");
    dir.Write("sounds/music.json", R"({"tracks": {"t": {"tempo": 100, "bars": 1, "stepsPerBeat": 1,
        "voices": {"lead": {"wave": "square", "duty": 0.25, "notes": ["C#4 -", ". Eb3"]}}}}})");
    SoundRecipes recipes;
    // An empty error list is how the loader reports success; the at() calls below would throw if
    // the recipes had not been read.
    ASSERT_TRUE(LoadSoundRecipes(dir.Path(), recipes).empty());
    const SfxRecipe& z = recipes.cues.at("zap");
    EXPECT_EQ(z.wave, Wave::Saw);
    EXPECT_FLOAT_EQ(z.attack + z.sustain + z.decay, 0.33f);
    EXPECT_FLOAT_EQ(z.slide, -2);
    EXPECT_FLOAT_EQ(z.arpeggioMultiplier, 2);
    EXPECT_FLOAT_EQ(z.vibratoSpeed, 8);
    EXPECT_EQ(z.seed, 9u);
    const MusicRecipe& t = recipes.tracks.at("t");
    ASSERT_EQ(t.voices.size(), 1u);
    // The strings in notes are joined into one run of steps: "C#4 -" and ". Eb3" make the four
    // steps of the single bar.
    ASSERT_EQ(t.voices[0].steps.size(), 4u);
    EXPECT_EQ(t.voices[0].steps[1].kind, NoteStep::Kind::Hold);
    EXPECT_EQ(t.voices[0].steps[2].kind, NoteStep::Kind::Rest);
    // Eb3 lies 18 semitones below A4, so 440 * 2^(-18/12) = 155.56 Hz.
    EXPECT_NEAR(t.voices[0].steps[3].frequency, 155.56f, 0.01f);
}

TEST(SoundRecipes, DataCheckCoversTheShippedFiles) {
    DataCatalog catalog;
    SoundBank::RegisterDataCheck(catalog);
    ASSERT_TRUE(catalog.Has("sounds"));
    // Compared with an empty list instead of calling empty(), so a failure prints the errors
    // found.
    EXPECT_EQ(Strings(catalog.CheckAll(HORDE_SOURCE_DATA_DIR)), std::vector<std::string>{});

    ScratchDir dir;
    dir.Write("sounds/sounds.json", R"({"cues": {"coin": {"wave": "squre"}}})");
    auto errors = Strings(catalog.CheckAll(dir.Path()));
    ASSERT_EQ(errors.size(), 2u); // the bad wave, and music.json missing
    EXPECT_NE(errors[0].find("cues.coin.wave"), std::string::npos);
    EXPECT_EQ(errors[1], "data/sounds/music.json: file not found");
}

TEST(SoundBankTest, RendersEveryShippedSoundAndNamesTheMissingOnce) {
    // The fixture's default is NoDevice: rendering the bank must work without any sound output.
    AudioFixture f;
    ASSERT_TRUE(SoundBank::Load(HORDE_SOURCE_DATA_DIR).empty());
    for (const char* name : {"click", "coin", "hit", "level_up", "explosion"}) {
        auto clip = SoundBank::Cue(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0);
    }
    ASSERT_NE(SoundBank::Music("theme"), nullptr);
    EXPECT_GT(SoundBank::Music("theme")->length(), 4.0);

    // Created after the load, so it counts only errors logged by the lookups below.
    LogCatcher log;
    // The second request for the same cue must stay quiet. The track has the same name yet is
    // still reported, so cues and tracks are remembered separately.
    EXPECT_EQ(SoundBank::Cue("nope"), nullptr);
    EXPECT_EQ(SoundBank::Cue("nope"), nullptr);
    EXPECT_EQ(SoundBank::Music("nope"), nullptr);
    EXPECT_EQ(log.errors.size(), 2u); // once for the cue, once for the track
    // The bank is static, so its sounds would otherwise stay loaded after this test.
    SoundBank::Clear();
    EXPECT_TRUE(SoundBank::CueNames().empty());
}
