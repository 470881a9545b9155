/*
 * Starts and stops sounds for a component through AudioSystem, holding one main voice and a list
 * of overlapping one-shots. Voices it starts for itself carry the component's Id, so stopping by
 * owner reaches them all. Volume and mute changes are pushed to voices already playing, while
 * clip, pitch and loop are read only when a sound starts.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace horde {

AudioSource::~AudioSource() { AudioSystem::StopOwner(Id()); }

void AudioSource::SetVolume(float volume) {
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) { m_pitch = AudioClip::QuantisePitch(pitch); }

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolume();
}

// One-shots that have ended are dropped first, then the rest get the new volume times their own
// scale.
void AudioSource::ApplyVolume() {
    AudioSystem::SetVolume(m_voice, m_volume, m_mute);
    std::erase_if(m_oneShots, [](const OneShot& s) { return !AudioSystem::IsPlaying(s.voice); });
    for (const OneShot& s : m_oneShots)
        AudioSystem::SetVolume(s.voice, m_volume * s.scale, m_mute);
}

void AudioSource::Play() {
    // Only the main voice restarts; one-shots play on. Clearing the handle matters when the next
    // check returns early.
    AudioSystem::Stop(m_voice);
    m_voice = {};
    if (!m_clip || !isActiveAndEnabled()) return;
    VoiceRequest r;
    r.clip = m_clip;
    r.owner = Id();
    r.group = m_group;
    r.volume = m_volume;
    r.pitch = m_pitch;
    r.loop = m_loop;
    r.muted = m_mute;
    m_voice = AudioSystem::Start(r);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    // The scale is stored beside the voice so later volume changes can reapply it: 0.5 at volume
    // 0.5 starts at 0.25, and rises to 0.5 at volume 1.
    float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    VoiceRequest r;
    r.clip = std::move(clip);
    r.owner = Id();
    r.group = m_group;
    r.volume = m_volume * scale;
    r.pitch = m_pitch;
    r.oneShot = true;
    r.muted = m_mute;
    VoiceRef v = AudioSystem::Start(r);
    if (!v) return;
    // Pruning on each new one-shot keeps the list from growing with every sound played.
    std::erase_if(m_oneShots, [](const OneShot& s) { return !AudioSystem::IsPlaying(s.voice); });
    m_oneShots.push_back({v, scale});
}

void AudioSource::Stop() {
    AudioSystem::StopOwner(Id());
    m_voice = {};
    m_oneShots.clear();
}

bool AudioSource::isPlaying() const { return AudioSystem::OwnerIsPlaying(Id()); }

// Sets no owner, so the returned VoiceRef is the caller's handle on the sound.
VoiceRef AudioSource::PlayDetached(std::shared_ptr<AudioClip> clip, float volume, AudioGroup group, float pitch) {
    if (!clip) return {};
    VoiceRequest r;
    r.clip = std::move(clip);
    r.group = group;
    r.volume = volume;
    r.pitch = pitch;
    r.oneShot = true;
    return AudioSystem::Start(r);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

} // namespace horde
