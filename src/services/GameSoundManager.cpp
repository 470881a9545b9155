/*
 * Plays one looping music track and short effects from a pool of sources built in Awake. Effects
 * arrive through the MakeSound event or a direct call and go to the first idle source. The two
 * switches are static, so they are shared by every instance; Start loads them from the profile and
 * OnDestroy stores them. Switching off mutes the sources but does not stop them.
 */
#include "services/GameSoundManager.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "profile/DataSaved.h"

namespace horde {

const char* GameConstantName(GameConstant param) {
    switch (param) {
    case GameConstant::MUSIC_PARAM:
        return "MUSIC_PARAM";
    case GameConstant::SOUND_PARAM:
        return "SOUND_PARAM";
    }
    return "";
}

// [SECTION] Life-cycle steps

void GameSoundManager::Awake() {
    // Entries are copied in list order, empty clips included, so an index into gameSoundClips also
    // finds its volume in soundList->gameSounds.
    musicClips.clear();
    gameSoundClips.clear();
    if (soundList) {
        for (const MySound& s : soundList->musicSounds)
            musicClips.push_back(s.audioClip);
        for (const MySound& s : soundList->gameSounds)
            gameSoundClips.push_back(s.audioClip);
    }
    // These sources are the limit on overlapping effects: with 4, a fifth sound goes to
    // soundAudioSource.
    for (int i = 0; i < numberSoundCanPlayAtTheSameTime; ++i) {
        auto* source = gameObject().AddComponent<AudioSource>();
        source->SetGroup(soundMixerGroup);
        soundAudioSources.push_back(source);
    }
}

void GameSoundManager::Start() {
    isMusicOn = DataSaved::Get_Status_Music();
    isSoundOn = DataSaved::Get_Status_Sound();
    // When music is on this already starts a track; PlayMusic below then replaces it with a random
    // one. When it is off, PlayMusic still starts a track, which runs muted.
    ChangeMusicState(isMusicOn);
    ChangeSoundState(isSoundOn);
    PlayMusic();
}

void GameSoundManager::OnEnable() {
    // The subscription lasts only while the component is enabled, so a disabled manager ignores
    // sound requests.
    m_MakeSound = MakeSound::OnMakeSound.Subscribe([this](MySound* sound) {
        if (sound) PlayOneShotSound(sound->audioClip, sound->volumeValue);
    });
}

void GameSoundManager::OnDisable() { m_MakeSound.Reset(); }

void GameSoundManager::OnDestroy() {
    m_MakeSound.Reset();
    DataSaved::Set_Status_Music(isMusicOn);
    DataSaved::Set_Status_Sound(isSoundOn);
}

// [SECTION] Playing

void GameSoundManager::StopAllSounds() {
    for (AudioSource* source : soundAudioSources)
        source->Stop();
    // Music is left playing.
    if (soundAudioSource) soundAudioSource->Stop();
}

void GameSoundManager::PlayOneShotSound(std::shared_ptr<AudioClip> clip, float volume) {
    if (!clip) return;
    for (AudioSource* source : soundAudioSources)
        if (!source->isPlaying()) {
            source->PlayOneShot(std::move(clip), volume);
            return;
        }
    // Every pooled source is busy. Without this spare source the sound is dropped.
    if (soundAudioSource) soundAudioSource->PlayOneShot(std::move(clip), volume);
}

void GameSoundManager::PlayOneShotSound(int index) {
    if (index < 0 || index >= int(gameSoundClips.size())) return;
    // The volume is read from the list at play time, and falls back to 1 if the list is gone or
    // has become shorter than the clips copied in Awake.
    float volume =
        soundList && index < int(soundList->gameSounds.size()) ? soundList->gameSounds[index].volumeValue : 1;
    PlayOneShotSound(gameSoundClips[index], volume);
}

// The named parameter is what the settings screen reads; muting the manager's
// own sources is what makes the switch heard, since the mixer's groups follow
// only its built-in parameters.
void GameSoundManager::ChangeMusicState(bool on) {
    isMusicOn = on;
    AudioMixer::SetFloat(GameConstantName(GameConstant::MUSIC_PARAM), on ? 0.0f : AudioMixer::kSilentDb);
    if (musicAudioSource) musicAudioSource->SetMute(!on);
    // Switching on moves to the next track instead of going on with the muted one.
    if (on) PlayNextMusic();
}

void GameSoundManager::ChangeSoundState(bool on) {
    isSoundOn = on;
    AudioMixer::SetFloat(GameConstantName(GameConstant::SOUND_PARAM), on ? 0.0f : AudioMixer::kSilentDb);
    for (AudioSource* source : soundAudioSources)
        source->SetMute(!on);
    if (soundAudioSource) soundAudioSource->SetMute(!on);
}

void GameSoundManager::PlayMusic() {
    if (musicClips.empty()) return;
    PlayMusicAt(int(Random::Global().Below(uint32_t(musicClips.size()))));
}

void GameSoundManager::PlayNextMusic() {
    if (musicClips.empty()) return;
    // With 3 tracks, index 2 wraps to 0. The initial -1 also gives 0, so the first call plays the
    // first track.
    PlayMusicAt((currentMusicSoundIndex + 1) % int(musicClips.size()));
}

void GameSoundManager::PlayMusicAt(int index) {
    // The index is stored even without a music source, so PlayNextMusic still advances. PlayMusic
    // and PlayNextMusic guarantee that it is in range.
    currentMusicSoundIndex = index;
    if (!musicAudioSource) return;
    musicAudioSource->SetClip(musicClips[std::size_t(index)]);
    // A looping track never ends by itself; another starts only through PlayMusic or
    // PlayNextMusic.
    musicAudioSource->SetLoop(true);
    musicAudioSource->Play();
}

} // namespace horde
