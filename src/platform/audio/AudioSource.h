#pragma once
// A component that plays sounds from its object: one clip of its own (Play,
// Stop, loop) plus any number of fire-and-forget one-shots. Everything it
// started stops when its object is deactivated or destroyed, or the component
// disabled. With playOnAwake set, it plays its clip each time it becomes
// active and enabled (so a pooled object sounds again on reuse).
//
// A sound that must outlive its object (a foe's death cry) goes through
// AudioSource::PlayDetached instead.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioSystem.h"

namespace horde {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : m_clip(std::move(clip)) {}
    ~AudioSource() override;

    // [SECTION] Settings
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    float volume() const { return m_volume; }
    void SetVolume(float volume); // 0..1; playing sounds follow at once
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; } // for the next Play
    // 0.1..4, quantised to 0.01; pitch changes speed and length together. Read at Play.
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool mute() const { return m_mute; }
    void SetMute(bool mute); // keeps playing, silently
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    AudioGroup group() const { return m_group; }
    void SetGroup(AudioGroup group) { m_group = group; } // for the next Play or PlayOneShot

    // [SECTION] Playing
    // Starts the clip from the beginning (restarting it if it was playing).
    // Does nothing on an inactive or disabled source.
    void Play();
    // Plays clip once at volume() * volumeScale, alongside anything else this source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    // The clip or any one-shot is still sounding (on the unscaled clock when
    // there is no real device, see AudioSystem::UsesGameClock).
    bool isPlaying() const;
    // Just the clip started by Play.
    bool isPlayingClip() const { return AudioSystem::IsPlaying(m_voice); }

    // A one-shot that belongs to no object and so is never cut short.
    static VoiceRef PlayDetached(std::shared_ptr<AudioClip> clip, float volume = 1, AudioGroup group = AudioGroup::Sfx,
                                 float pitch = 1);

    // [SECTION] Life-cycle steps
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AudioClip> m_clip;
    VoiceRef m_voice;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = false;
    AudioGroup m_group = AudioGroup::Sfx;
    // The one-shots' own scales, to re-apply SetVolume to them.
    struct OneShot {
        VoiceRef voice;
        float scale;
    };
    std::vector<OneShot> m_oneShots;
    void ApplyVolume();
};

} // namespace horde
