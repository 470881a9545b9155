#pragma once
// A second, self-contained sound player: a list of music tracks played in
// turn and a small pool of sources for effects asked for through
// MakeSound::OnMakeSound. The music and sound switches are taken from the
// profile at Start and written back when it goes.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/audio/AudioSystem.h"
#include "services/MakeSound.h"

namespace horde {

class AudioClip;
class AudioSource;

// The mixer parameter each switch drives; the name of the member is the
// parameter's name ("MUSIC_PARAM", "SOUND_PARAM").
enum class GameConstant { MUSIC_PARAM = 0, SOUND_PARAM = 1 };
const char* GameConstantName(GameConstant param);

struct SoundListConfig {
    std::vector<MySound> musicSounds;
    std::vector<MySound> gameSounds;
};

class GameSoundManager : public Component {
public:
    static inline bool isMusicOn = true;
    static inline bool isSoundOn = true;

    // [SECTION] Settings
    AudioSource* musicAudioSource = nullptr;
    AudioSource* soundAudioSource = nullptr; // takes a sound when every pooled source is busy
    const SoundListConfig* soundList = nullptr;
    int numberSoundCanPlayAtTheSameTime = 4;
    // The mixer is the engine's one AudioMixer (static); the pool plays in this group.
    AudioGroup soundMixerGroup = AudioGroup::Sfx;

    // [SECTION] State
    std::vector<std::shared_ptr<AudioClip>> musicClips;
    std::vector<std::shared_ptr<AudioClip>> gameSoundClips;
    std::vector<AudioSource*> soundAudioSources;
    int currentMusicSoundIndex = -1;

    // [SECTION] Life-cycle steps
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // [SECTION] Playing
    void StopAllSounds();
    // On the first pooled source that is free, else on soundAudioSource.
    void PlayOneShotSound(std::shared_ptr<AudioClip> clip, float volume = 1);
    void PlayOneShotSound(int index); // gameSoundClips[index]; out of range plays nothing
    void ChangeMusicState(bool on);
    void ChangeSoundState(bool on);
    void PlayMusic();     // a track chosen at random
    void PlayNextMusic(); // the one after the current, wrapping round

private:
    void PlayMusicAt(int index);
    Subscription m_MakeSound;
};

} // namespace horde
