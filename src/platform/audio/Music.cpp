/*
 * Runs one looping track and its fades on the music channel, with all state in m. Play, Stop, the
 * queries about the track and Update first call Settle, which ends a finished fade-out and forgets
 * a track whose voice is gone. The fade level is worked out from the clock on demand, and Update
 * passes it to AudioSystem.
 */
#include "platform/audio/Music.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace horde {
namespace {
struct MusicState {
    std::shared_ptr<AudioClip> clip;
    VoiceRef voice;
    float volume = 1;
    // The fade goes from `from` to `to` over `duration` unscaled seconds from `start`.
    float from = 1;
    float to = 1;
    double start = 0;
    double duration = 0;
    bool stopAtEnd = false;
};
MusicState m;

// 0..1 along the current fade; a clock that went backwards counts as finished.
double FadeProgress() {
    // Treats an instant fade as complete and avoids dividing by zero.
    if (m.duration <= 0) return 1;
    double t = (Time::unscaledTimeAsDouble() - m.start) / m.duration;
    return t < 0 ? 1 : std::min(t, 1.0);
}

void BeginFade(float from, float to, float seconds, bool stopAtEnd) {
    m.from = from;
    m.to = to;
    m.start = Time::unscaledTimeAsDouble();
    m.duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    m.stopAtEnd = stopAtEnd;
}

// Ends a finished fade-out; returns whether the track is still on.
bool Settle() {
    if (m.stopAtEnd && FadeProgress() >= 1) {
        AudioSystem::Stop(m.voice);
        m.voice = {};
        m.clip.reset();
        m.stopAtEnd = false;
    }
    if (m.voice && !AudioSystem::IsPlaying(m.voice)) {
        m.voice = {};
        m.clip.reset();
    }
    return bool(m.voice);
}
} // namespace

void Music::Play(std::shared_ptr<AudioClip> clip, float fadeInSeconds) {
    if (!clip) {
        Stop(fadeInSeconds);
        return;
    }
    if (Settle() && m.clip == clip) {
        // Starts from the present level to avoid a jump: a fade-out that has reached 0.4 climbs
        // from 0.4 to 1. A track not fading out is left alone.
        if (m.stopAtEnd) BeginFade(Fade(), 1, fadeInSeconds, false);
        return;
    }
    AudioSystem::Stop(m.voice);
    VoiceRequest r;
    r.clip = clip;
    r.group = AudioGroup::Music;
    r.volume = m.volume;
    r.loop = true;
    BeginFade(0, 1, fadeInSeconds, false);
    m.voice = AudioSystem::StartOnMusicChannel(r);
    // If no voice was started, the clip is dropped too, so clip and voice are set or empty
    // together.
    m.clip = m.voice ? std::move(clip) : nullptr;
    AudioSystem::SetFade(m.voice, Fade());
}

void Music::Stop(float fadeOutSeconds) {
    if (!Settle()) return;
    // Written as a negation so that NaN also stops at once.
    if (!(fadeOutSeconds > 0)) {
        AudioSystem::Stop(m.voice);
        m.voice = {};
        m.clip.reset();
        m.stopAtEnd = false;
        return;
    }
    if (m.stopAtEnd) return; // already fading out: keep the earlier, sooner end
    BeginFade(Fade(), 0, fadeOutSeconds, true);
}

bool Music::IsPlaying() { return Settle(); }
bool Music::IsFadingOut() { return Settle() && m.stopAtEnd; }
std::shared_ptr<AudioClip> Music::Clip() { return Settle() ? m.clip : nullptr; }

void Music::SetVolume(float volume) {
    m.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // With no track on, the empty reference is ignored and the stored volume serves the next Play.
    AudioSystem::SetVolume(m.voice, m.volume, false);
}

float Music::Volume() { return m.volume; }

float Music::Fade() { return float(m.from + (m.to - m.from) * FadeProgress()); }

void Music::Update() {
    if (Settle()) AudioSystem::SetFade(m.voice, Fade());
}

} // namespace horde
