/*
 * Turns the two recipe files into named audio clips and hands them out by name. Load reads both
 * files, gathering errors instead of stopping at the first, then Render synthesises each recipe
 * that has a length and stores the clip in the one shared bank. Cue and Music only look names up
 * there, so they return null until something has been rendered. The registered data check runs the
 * same readers but skips rendering, so it leaves the bank untouched.
 */
#include "platform/audio/SoundBank.h"

#include <set>
#include <sstream>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace horde {
namespace {

Wave ReadWave(const DataReader& r) {
    return r.OneOf<Wave>({{"square", Wave::Square},
                          {"saw", Wave::Saw},
                          {"sine", Wave::Sine},
                          {"triangle", Wave::Triangle},
                          {"noise", Wave::Noise}},
                         Wave::Square);
}

// The lower bound of 1 keeps a negative number from wrapping to a huge one in the unsigned cast.
uint32_t ReadSeed(const DataReader& r) { return uint32_t(r.IntAtLeast(1, 1)); }

// Each optional field passes the recipe's own default as its fallback, so leaving a field out
// keeps the SfxRecipe value. A new field must be added to the AllowOnly list as well as read
// below.
SfxRecipe ReadSfx(const DataReader& c) {
    c.AllowOnly({"wave", "attack", "sustain", "decay", "punch", "frequency", "minFrequency", "slide", "deltaSlide",
                 "vibrato", "arpeggio", "duty", "dutySweep", "lowPass", "highPass", "volume", "seed"});
    SfxRecipe s;
    s.wave = ReadWave(c.Field("wave"));
    s.attack = c.Optional("attack").FloatInRange(0, 10, s.attack);
    s.sustain = c.Optional("sustain").FloatInRange(0, 10, s.sustain);
    s.decay = c.Optional("decay").FloatInRange(0, 10, s.decay);
    s.punch = c.Optional("punch").FloatInRange(0, 1, s.punch);
    s.frequency = c.Optional("frequency").FloatInRange(20, 20000, s.frequency);
    s.minFrequency = c.Optional("minFrequency").FloatInRange(1, 20000, s.minFrequency);
    s.slide = c.Optional("slide").FloatInRange(-20, 20, s.slide);
    s.deltaSlide = c.Optional("deltaSlide").FloatInRange(-100, 100, s.deltaSlide);
    // The group may be left out, but once present both of its members are read as required fields;
    // the same goes for arpeggio.
    if (DataReader v = c.Optional("vibrato"); v.Exists()) {
        v.AllowOnly({"depth", "speed"});
        s.vibratoDepth = v.Field("depth").FloatInRange(0, 1, 0);
        s.vibratoSpeed = v.Field("speed").FloatInRange(0, 100, 0);
    }
    if (DataReader a = c.Optional("arpeggio"); a.Exists()) {
        a.AllowOnly({"multiplier", "at"});
        s.arpeggioMultiplier = a.Field("multiplier").FloatInRange(0.1f, 10, 1);
        s.arpeggioAt = a.Field("at").FloatInRange(0, 10, 0);
    }
    s.duty = c.Optional("duty").FloatInRange(0, 1, s.duty);
    s.dutySweep = c.Optional("dutySweep").FloatInRange(-10, 10, s.dutySweep);
    s.lowPass = c.Optional("lowPass").FloatInRange(0, 22050, s.lowPass);
    s.highPass = c.Optional("highPass").FloatInRange(0, 22050, s.highPass);
    s.volume = c.Optional("volume").FloatInRange(0, 1, s.volume);
    s.seed = c.Has("seed") ? ReadSeed(c.Field("seed")) : s.seed;
    // Attack, sustain and decay may each be 0 alone, so only their sum can be tested, after all
    // three are read. The Exists test keeps an absent entry from being blamed for its length too.
    if (SfxSampleCount(s) == 0 && c.Exists())
        c.Error("the sound has no length: attack + sustain + decay must be more than 0");
    return s;
}

void ReadSteps(const DataReader& notes, MusicVoice& v) {
    // Declared outside the loop so that numbering runs on across strings: in "A3 - . .", "C4 x"
    // the bad word is reported as step 6, not step 2.
    int step = 0;
    notes.ForEach([&](DataReader part) {
        std::istringstream words(part.String());
        std::string w;
        while (words >> w) {
            ++step;
            NoteStep n;
            if (w == ".")
                n.kind = NoteStep::Kind::Rest;
            else if (w == "-")
                n.kind = NoteStep::Kind::Hold;
            else if (auto f = NoteFrequency(w))
                n = {NoteStep::Kind::Note, *f};
            else
                part.Error("step " + std::to_string(step) + ": \"" + w +
                           "\" is not a note; write a note such as A3 or C#4, \"-\" to hold or \".\" to rest");
            // A word that is not a note still adds a default step, so the voice keeps its length
            // and ReadTrack does not report a wrong step count on top.
            v.steps.push_back(n);
        }
    });
}

MusicRecipe ReadTrack(const DataReader& t) {
    t.AllowOnly({"tempo", "beatsPerBar", "stepsPerBeat", "bars", "volume", "voices"});
    MusicRecipe m;
    m.tempo = t.Field("tempo").FloatInRange(30, 300, m.tempo);
    m.beatsPerBar = t.Optional("beatsPerBar").IntInRange(1, 16, m.beatsPerBar);
    m.stepsPerBeat = t.Optional("stepsPerBeat").IntInRange(1, 8, m.stepsPerBeat);
    m.bars = t.Field("bars").IntInRange(1, 64, m.bars);
    m.volume = t.Optional("volume").FloatInRange(0, 1, m.volume);
    // Bars times beats gives the beats in the loop, and 60 / tempo the seconds per beat: 4 bars of
    // 4 beats at tempo 128 last 7.5 s. The field ranges alone would allow 64 bars of 16 beats at
    // tempo 30, which is 2048 s, hence the limit on the total.
    double seconds = double(m.bars) * m.beatsPerBar * 60.0 / m.tempo;
    if (seconds > 120) t.Error("the loop lasts " + std::to_string(int(seconds)) + " s; keep it under 120 s");

    DataReader voices = t.Field("voices");
    // Tests for an object first, so that voices of the wrong type are not also reported as empty.
    if (voices.IsObject() && voices.Keys().empty()) voices.Error("a track needs at least one voice");
    voices.ForEachField([&](const std::string& name, DataReader vr) {
        vr.AllowOnly({"wave", "volume", "attack", "decay", "sustain", "release", "duty", "seed", "notes"});
        MusicVoice v;
        v.name = name;
        v.wave = ReadWave(vr.Field("wave"));
        v.volume = vr.Optional("volume").FloatInRange(0, 1, v.volume);
        // A little attack and release are required: an instant edge is a click.
        v.attack = vr.Optional("attack").FloatInRange(0.001f, 4, v.attack);
        v.decay = vr.Optional("decay").FloatInRange(0, 4, v.decay);
        v.sustain = vr.Optional("sustain").FloatInRange(0, 1, v.sustain);
        v.release = vr.Optional("release").FloatInRange(0.002f, 4, v.release);
        v.duty = vr.Optional("duty").FloatInRange(0, 1, v.duty);
        v.seed = vr.Has("seed") ? ReadSeed(vr.Field("seed")) : v.seed;
        DataReader notes = vr.Field("notes");
        ReadSteps(notes, v);
        // Every voice must fill the loop exactly: 4 bars of 4 beats with 4 steps a beat need 64
        // steps, holds and rests included. This relies on tempo, bars and beats having been read
        // above. The IsArray test avoids a second error when the notes are missing or of the wrong
        // type.
        if (notes.IsArray() && int(v.steps.size()) != m.StepCount())
            notes.Error("expected " + std::to_string(m.StepCount()) + " steps (" + std::to_string(m.bars) +
                        " bars of " + std::to_string(m.beatsPerBar) + " beats, " + std::to_string(m.stepsPerBeat) +
                        " steps a beat), got " + std::to_string(v.steps.size()));
        m.voices.push_back(std::move(v));
    });
    return m;
}

// The std::less<> comparison lets Lookup search by string_view without building a string.
// reportedMissing holds kind and name together, such as "cue/coin", so a missing cue and a missing
// track of the same name are each logged.
struct Bank {
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cues;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> tracks;
    std::set<std::string, std::less<>> reportedMissing;
};
// Built on first use, so it does not depend on the initialisation order of other globals.
Bank& TheBank() {
    static Bank bank;
    return bank;
}

std::shared_ptr<AudioClip> Lookup(const std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& clips,
                                  std::string_view kind, std::string_view name) {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    std::string key = std::string(kind) + "/" + std::string(name);
    // insert reports true only when the key is new, so a sound asked for every frame logs one
    // line. Clear empties the set, and a name still missing after a reload is logged again.
    if (TheBank().reportedMissing.insert(key).second)
        Log::Error("audio: no " + std::string(kind) + " named \"" + std::string(name) + "\" in data/sounds");
    return nullptr;
}

// Names come out in sorted order, because std::map iterates by key.
template <class Map> std::vector<std::string> NamesOf(const Map& m) {
    std::vector<std::string> names;
    for (auto& [name, clip] : m)
        names.push_back(name);
    return names;
}

} // namespace

// Adds to out without clearing it; a cue already there under the same name is replaced.
void ReadSfxRecipes(const DataReader& root, SoundRecipes& out) {
    root.AllowOnly({"cues"});
    root.Field("cues").ForEachField([&](const std::string& name, DataReader c) { out.cues[name] = ReadSfx(c); });
}

void ReadMusicRecipes(const DataReader& root, SoundRecipes& out) {
    root.AllowOnly({"tracks"});
    root.Field("tracks").ForEachField([&](const std::string& name, DataReader t) { out.tracks[name] = ReadTrack(t); });
}

std::vector<DataError> LoadSoundRecipes(const std::filesystem::path& dataDir, SoundRecipes& out) {
    DataFile sounds = DataFile::Load(dataDir, SoundBank::kSoundsFile);
    ReadSfxRecipes(sounds.Root(), out);
    DataFile music = DataFile::Load(dataDir, SoundBank::kMusicFile);
    ReadMusicRecipes(music.Root(), out);
    // Errors are collected only after the readers have run, because reading is what records them.
    // Those of the sounds file come first.
    std::vector<DataError> errors = sounds.Errors();
    errors.insert(errors.end(), music.Errors().begin(), music.Errors().end());
    return errors;
}

std::vector<DataError> SoundBank::Load(const std::filesystem::path& dataDir) {
    SoundRecipes recipes;
    std::vector<DataError> errors = LoadSoundRecipes(dataDir, recipes);
    // Runs even when there were errors; the caller decides from the returned list whether to go
    // on.
    Render(recipes);
    return errors;
}

// Clears first, so names absent from the new recipes disappear. Clips still held elsewhere, for
// example by an AudioSource, live on through their shared pointers, but those holders keep the old
// sound until they look it up again.
void SoundBank::Render(const SoundRecipes& recipes) {
    Clear();
    Bank& bank = TheBank();
    // A recipe without samples is skipped, so its name is later reported as missing instead of
    // yielding an empty clip.
    for (const auto& [name, r] : recipes.cues)
        if (SfxSampleCount(r) > 0) bank.cues[name] = AudioClip::FromFloat(name, RenderSfx(r));
    for (const auto& [name, r] : recipes.tracks)
        if (MusicLoopSamples(r) > 0) bank.tracks[name] = AudioClip::FromFloat(name, RenderMusic(r));
    // Make the mixer chunks now (when a device is open) rather than on first play, mid-game.
    for (auto* clips : {&bank.cues, &bank.tracks})
        for (auto& [name, clip] : *clips)
            clip->Chunk();
}

void SoundBank::Clear() {
    Bank& bank = TheBank();
    bank.cues.clear();
    bank.tracks.clear();
    bank.reportedMissing.clear();
}

std::shared_ptr<AudioClip> SoundBank::Cue(std::string_view name) { return Lookup(TheBank().cues, "cue", name); }
std::shared_ptr<AudioClip> SoundBank::Music(std::string_view name) { return Lookup(TheBank().tracks, "track", name); }
std::vector<std::string> SoundBank::CueNames() { return NamesOf(TheBank().cues); }
std::vector<std::string> SoundBank::TrackNames() { return NamesOf(TheBank().tracks); }

void SoundBank::RegisterDataCheck(DataCatalog& catalog) {
    catalog.RegisterCheck("sounds", [](const std::filesystem::path& dataDir) {
        // Local and thrown away: only the errors matter here, so the check needs no sound device.
        SoundRecipes recipes;
        return LoadSoundRecipes(dataDir, recipes);
    });
}

} // namespace horde
