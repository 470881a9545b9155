/*
 * Keeps a table with one voice slot per mixer channel and mirrors it to SDL_mixer when a device is
 * open. Start and StartOnMusicChannel both end in Begin, which fills a slot and returns its
 * channel and ticket; later calls by reference go through Matches, so a stale reference does
 * nothing. Alive decides whether a sound is over, by the clock or by the mixer, and frees the slot
 * as it answers, so queries also tidy up. Everything shares the one State without a lock.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Music.h"

namespace horde {
namespace {

struct Voice {
    bool active = false;
    bool onMixer = false; // Mix_PlayChannel accepted it
    uint64_t ticket = 0;
    uint64_t order = 0; // start order, for choosing which sound loses its channel
    ObjectId owner;
    AudioGroup group = AudioGroup::Sfx;
    float volume = 1;
    // Kept apart from volume so that SetFade and SetVolume can each change their part without
    // undoing the other's.
    float fade = 1;
    bool muted = false;
    bool loop = false;
    bool oneShot = false;
    double start = 0;  // unscaled seconds
    double length = 0; // seconds at the pitch it plays at
    std::shared_ptr<const AudioClip> clip;
};

struct State {
    bool deviceOpen = false;
    bool subsystemUp = false;
    bool gameClock = true;
    std::string driver;
    std::array<Voice, AudioSystem::kChannels> voices;
    // Starts at 1 so that no issued ticket equals the 0 of an empty VoiceRef. Shutdown leaves it
    // running, so references from before a new Init cannot match later sounds.
    uint64_t nextTicket = 1;
    uint64_t nextOrder = 1;
};
State g;

double Now() { return Time::unscaledTimeAsDouble(); }

// Volume 0.5 at fade 0.5 with group gain 1 gives 0.25, which ApplyLevel turns into 32 of
// SDL_mixer's 128 steps.
float Level(const Voice& v) {
    if (v.muted) return 0;
    return std::clamp(v.volume * v.fade * AudioMixer::GroupGain(v.group), 0.0f, 1.0f);
}

void ApplyLevel(int ch) {
    if (g.deviceOpen) Mix_Volume(ch, int(std::lround(Level(g.voices[ch]) * MIX_MAX_VOLUME)));
}

// Halts the channel before the reset drops the clip, since the mixer may still be reading that
// clip's chunk. Also fine on an idle slot, where there is nothing to halt.
void Finish(int ch) {
    Voice& v = g.voices[ch];
    if (v.onMixer && g.deviceOpen) Mix_HaltChannel(ch);
    uint64_t ticket = v.ticket;
    v = Voice{};
    v.ticket = ticket;
}

// Whether the channel's sound is still going; frees the channel when it is not.
bool Alive(int ch) {
    Voice& v = g.voices[ch];
    if (!v.active) return false;
    bool going;
    if (g.gameClock) {
        double elapsed = Now() - v.start;
        // A clock that went backwards means a new engine reset time: whatever
        // was playing belonged to the old one.
        going = elapsed >= 0 && (v.loop || elapsed < v.length);
    } else {
        // A voice the mixer refused, or whose clip gave no chunk, has onMixer false and so counts
        // as ended at the next check.
        going = v.onMixer && Mix_Playing(ch);
    }
    if (!going) Finish(ch);
    return going;
}

// Takes over the channel whatever is on it. The clip must not be null; both callers check that
// first.
VoiceRef Begin(int ch, const VoiceRequest& r) {
    Finish(ch);
    Voice& v = g.voices[ch];
    v.active = true;
    v.ticket = g.nextTicket++;
    v.order = g.nextOrder++;
    v.owner = r.owner;
    v.group = r.group;
    // The finite test comes first because clamp would let NaN through. NaN and infinity both
    // become silence.
    v.volume = std::isfinite(r.volume) ? std::clamp(r.volume, 0.0f, 1.0f) : 0.0f;
    v.muted = r.muted;
    v.loop = r.loop;
    v.oneShot = r.oneShot;
    v.start = Now();
    v.length = r.clip->LengthAtPitch(r.pitch);
    v.clip = r.clip;
    if (g.deviceOpen) {
        if (Mix_Chunk* chunk = r.clip->Chunk(r.pitch)) {
            // Set before the sound starts, because a mixer channel keeps the volume of its
            // previous sound.
            ApplyLevel(ch);
            v.onMixer = Mix_PlayChannel(ch, chunk, r.loop ? -1 : 0) == ch;
        }
    }
    return {ch, v.ticket};
}

// The range test must precede the table access, as an empty reference has channel -1. If ticket 7
// played on channel 3 and ticket 8 has since started there, a reference to 7 no longer matches.
bool Matches(VoiceRef ref) {
    return ref.channel >= 0 && ref.channel < AudioSystem::kChannels && g.voices[ref.channel].active &&
           g.voices[ref.channel].ticket == ref.ticket;
}

bool TryOpen(const char* driver, std::string& why) {
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The hint is needed only while the subsystem starts; clearing it here keeps a forced driver
    // from affecting a later attempt.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    std::string name = driver ? driver : "default";
    if (!up) {
        why = name + ": " + SDL_GetError();
        return false;
    }
    // No changes allowed: SDL converts to whatever the hardware wants, and
    // our chunks can be written straight in this one format.
    if (Mix_OpenAudioDevice(AudioSystem::kFrequency, AUDIO_S16SYS, 2, AudioSystem::kBufferSamples, nullptr, 0) != 0) {
        why = name + ": " + Mix_GetError();
        // Balances the successful SDL_InitSubSystem, so the fallback attempt starts the subsystem
        // afresh with its own driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // One mixer channel per slot of g.voices, since the same index addresses both.
    Mix_AllocateChannels(AudioSystem::kChannels);
    Mix_ReserveChannels(1); // channel 0: music; never handed out by the mixer itself
    g.deviceOpen = true;
    g.subsystemUp = true;
    const char* current = SDL_GetCurrentAudioDriver();
    g.driver = current ? current : name;
    g.gameClock = g.driver == "dummy";
    return true;
}

} // namespace

void AudioSystem::Init(bool headless) {
    AudioConfig config;
    config.headless = headless;
    Init(config);
}

void AudioSystem::Init(const AudioConfig& config) {
    Shutdown();
    std::string firstWhy, secondWhy;
    bool firstTried = !config.headless;
    if (firstTried && TryOpen(config.driver, firstWhy)) {
        Log::Info("audio: " + g.driver + ", " + std::to_string(kFrequency) + " Hz stereo, " +
                  std::to_string(kChannels) + " channels");
        return;
    }
    if (config.fallbackDriver && TryOpen(config.fallbackDriver, secondWhy)) {
        // Falling back after a failed real device is logged as an error; a headless run chose the
        // silent driver, so that is only information.
        if (firstTried)
            Log::Error("audio: cannot open the sound device (" + firstWhy + "); running on the silent " + g.driver +
                       " driver");
        else
            Log::Info("audio: headless, on the silent " + g.driver + " driver");
        return;
    }
    std::string why = firstWhy;
    if (!secondWhy.empty()) why += (why.empty() ? "" : "; ") + secondWhy;
    Log::Error("audio: no sound device (" + (why.empty() ? std::string("none tried") : why) +
               "); the game runs without sound");
    g.gameClock = true;
}

// The order matters: voices stop before their chunks are freed, and the mixer closes before the
// SDL subsystem beneath it. The two flags keep a repeated call from closing anything twice.
void AudioSystem::Shutdown() {
    StopAll();
    AudioClip::ReleaseAllChunks();
    if (g.deviceOpen) Mix_CloseAudio();
    if (g.subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g.deviceOpen = false;
    g.subsystemUp = false;
    g.gameClock = true;
    g.driver.clear();
}

bool AudioSystem::IsDeviceOpen() { return g.deviceOpen; }
std::string AudioSystem::DriverName() { return g.driver; }
bool AudioSystem::UsesGameClock() { return g.gameClock; }

void AudioSystem::Update() {
    Music::Update();
    // Called only for its side effect of freeing channels whose sound has ended.
    for (int ch = 0; ch < kChannels; ++ch)
        Alive(ch);
}

VoiceRef AudioSystem::Start(const VoiceRequest& request) {
    if (!request.clip || request.clip->sampleCount() == 0) return {};
    // Alive frees ended sounds during the search, so a channel is reusable at once without waiting
    // for Update.
    for (int ch = 0; ch < kChannels; ++ch)
        if (ch != kMusicChannel && !Alive(ch)) return Begin(ch, request);
    // All busy: the oldest one-shot gives way, else the oldest sound that ends by itself.
    int victim = -1;
    // With one-shots of order 40 and 52 and a plain sound of order 12, the first pass picks 40
    // although 12 is older. The second pass runs only when no one-shot exists.
    for (bool oneShotsOnly : {true, false}) {
        for (int ch = 0; ch < kChannels; ++ch) {
            const Voice& v = g.voices[ch];
            if (ch == kMusicChannel || v.loop || (oneShotsOnly && !v.oneShot)) continue;
            if (victim < 0 || v.order < g.voices[victim].order) victim = ch;
        }
        if (victim >= 0) break;
    }
    // Reached when all 31 channels besides music hold loops, which are never displaced.
    if (victim < 0) return {};
    return Begin(victim, request);
}

VoiceRef AudioSystem::StartOnMusicChannel(const VoiceRequest& request) {
    if (!request.clip || request.clip->sampleCount() == 0) return {};
    return Begin(kMusicChannel, request);
}

bool AudioSystem::IsPlaying(VoiceRef voice) { return Matches(voice) && Alive(voice.channel); }

void AudioSystem::Stop(VoiceRef voice) {
    if (Matches(voice)) Finish(voice.channel);
}

void AudioSystem::StopOwner(ObjectId owner) {
    // Detached sounds all have an empty owner, so without this test an empty id would stop every
    // one of them.
    if (!owner) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (g.voices[ch].active && g.voices[ch].owner == owner) Finish(ch);
}

bool AudioSystem::OwnerIsPlaying(ObjectId owner) {
    if (!owner) return false;
    bool any = false;
    // Does not end at the first hit, so the owner's other ended voices are freed on the way.
    for (int ch = 0; ch < kChannels; ++ch)
        if (g.voices[ch].active && g.voices[ch].owner == owner && Alive(ch)) any = true;
    return any;
}

void AudioSystem::SetVolume(VoiceRef voice, float volume, bool muted) {
    if (!Matches(voice)) return;
    Voice& v = g.voices[voice.channel];
    v.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    v.muted = muted;
    ApplyLevel(voice.channel);
}

void AudioSystem::SetFade(VoiceRef voice, float fade) {
    if (!Matches(voice)) return;
    g.voices[voice.channel].fade = std::isfinite(fade) ? std::clamp(fade, 0.0f, 1.0f) : 0.0f;
    ApplyLevel(voice.channel);
}

void AudioSystem::RefreshVolumes() {
    for (int ch = 0; ch < kChannels; ++ch)
        if (g.voices[ch].active) ApplyLevel(ch);
}

float AudioSystem::EffectiveVolume(VoiceRef voice) { return Matches(voice) ? Level(g.voices[voice.channel]) : 0.0f; }

int AudioSystem::BusyChannelCount() {
    int n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        n += Alive(ch) ? 1 : 0;
    return n;
}

void AudioSystem::StopAll() {
    for (int ch = 0; ch < kChannels; ++ch)
        Finish(ch);
}

} // namespace horde
