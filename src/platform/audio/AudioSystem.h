#pragma once
// The sound device and the mixer channels. Everything here works with no
// device at all: sounds are then tracked on the game's unscaled clock and
// play nothing, so code that waits for a sound to end behaves the same in a
// headless run, in tests, and on a phone whose audio failed to open.
//
// Game code plays sounds through AudioSource components and Music; the
// channel calls below are for those two.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Object.h"

namespace horde {

class AudioClip;

// Which mixer group a sound's volume follows (see AudioMixer).
enum class AudioGroup { Sfx, Music };

struct AudioConfig {
    bool headless = false; // headless runs never open a real device
    // nullptr: SDL's usual choice (SDL_AUDIODRIVER, else the platform's default).
    const char* driver = nullptr;
    // Tried when the first choice fails, and straight away when headless.
    const char* fallbackDriver = "dummy";
};

// A started sound on a channel. The ticket tells a later sound on the same
// channel apart from this one.
struct VoiceRef {
    int channel = -1;
    uint64_t ticket = 0;
    explicit operator bool() const { return channel >= 0; }
};

struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip;
    ObjectId owner; // the AudioSource that started it; empty for detached sounds
    AudioGroup group = AudioGroup::Sfx;
    float volume = 1; // before the mixer: source volume times any one-shot scale
    float pitch = 1;
    bool loop = false;
    bool oneShot = false; // one-shots are the first to lose their channel when all are busy
    bool muted = false;
};

class AudioSystem {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32; // channel 0 is kept for music
    static constexpr int kMusicChannel = 0;
    static constexpr int kBufferSamples = 1024;

    // Opens SDL audio and the mixer. Never fails: when neither the chosen nor
    // the fallback driver opens, the game runs with no device and says so in
    // one log line. Calling Init again first shuts the current device down.
    static void Init(bool headless);
    static void Init(const AudioConfig& config);
    // Stops every sound, frees the chunks and closes the device. Safe to call twice.
    static void Shutdown();

    static bool IsDeviceOpen();
    // "pulseaudio", "dummy", ... or "" with no device.
    static std::string DriverName();
    // True when sounds end by the game's unscaled clock rather than by the
    // mixer: with no device, and on the dummy driver (which drains at wall
    // speed, not at the speed of a headless run).
    static bool UsesGameClock();

    // The engine's frame calls it as its last step: moves music fades along and
    // frees finished channels. Sounds start, stop and report isPlaying
    // correctly without it; only fades need it to be heard.
    static void Update();

    // [SECTION] Channels (for AudioSource and Music)
    // Starts a sound on a free channel, taking the oldest one-shot's (then the
    // oldest non-looping sound's) channel when every channel is busy. Returns
    // an empty ref when nothing could be freed or the clip is empty.
    static VoiceRef Start(const VoiceRequest& request);
    // Music has its own channel; starting it replaces whatever was there.
    static VoiceRef StartOnMusicChannel(const VoiceRequest& request);
    static bool IsPlaying(VoiceRef voice);
    static void Stop(VoiceRef voice);
    static void StopOwner(ObjectId owner); // every sound that source started
    static bool OwnerIsPlaying(ObjectId owner);
    static void SetVolume(VoiceRef voice, float volume, bool muted);
    static void SetFade(VoiceRef voice, float fade); // 0..1, multiplies the volume
    // Re-applies the mixer to every playing channel (AudioMixer calls it).
    static void RefreshVolumes();
    // What the mixer is told for this sound, 0..1 (tests and debug overlays).
    static float EffectiveVolume(VoiceRef voice);
    static int BusyChannelCount();
    static void StopAll();
};

} // namespace horde
