#pragma once
// The game's sounds by name, rendered at start-up from the recipes in
// data/sounds/:
//     sounds.json  { "cues":   { "coin": { "wave": "square", "frequency": 988, ... }, ... } }
//     music.json   { "tracks": { "theme": { "tempo": 128, "bars": 4, "voices": { ... } } } }
// Every field is checked; a mistake names file and field, e.g.
//     data/sounds/sounds.json: cues.coin.wave: expected one of "square", ..., got "squre"
//
// Effect fields (all optional but the wave): wave, attack, sustain, decay,
// punch, frequency, minFrequency, slide, deltaSlide, vibrato {depth, speed},
// arpeggio {multiplier, at}, duty, dutySweep, lowPass, highPass, volume, seed.
// Track fields: tempo, beatsPerBar, stepsPerBeat, bars, volume, and voices,
// each with wave, volume, attack, decay, sustain, release, duty, seed and
// notes: a list of strings of space-separated steps (one string a bar reads
// well): a note such as "A3" or "C#4", "-" to hold the note before, "." for
// a rest.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataFile.h"

namespace horde {

class AudioClip;

struct SoundRecipes {
    std::map<std::string, SfxRecipe, std::less<>> cues;
    std::map<std::string, MusicRecipe, std::less<>> tracks;
};

// Readers for one file each; errors land in the reader's file.
void ReadSfxRecipes(const DataReader& root, SoundRecipes& out);
void ReadMusicRecipes(const DataReader& root, SoundRecipes& out);
// Both files from <dataDir>/sounds/.
std::vector<DataError> LoadSoundRecipes(const std::filesystem::path& dataDir, SoundRecipes& out);

class SoundBank {
public:
    static constexpr std::string_view kSoundsFile = "sounds/sounds.json";
    static constexpr std::string_view kMusicFile = "sounds/music.json";

    // Reads the recipes and renders every clip, replacing what was loaded
    // before. On errors, the recipes that were right are still rendered.
    static std::vector<DataError> Load(const std::filesystem::path& dataDir);
    // Renders recipes already read (tests, tools).
    static void Render(const SoundRecipes& recipes);
    static void Clear();

    // Null for an unknown name, logged once per name.
    static std::shared_ptr<AudioClip> Cue(std::string_view name);
    static std::shared_ptr<AudioClip> Music(std::string_view name);
    static std::vector<std::string> CueNames();
    static std::vector<std::string> TrackNames();

    // "sounds": checks both files for `horde --check-data` and start-up.
    static void RegisterDataCheck(DataCatalog& catalog);
};

} // namespace horde
