#pragma once
// The one music track: a looping clip on its own mixer channel, in the Music
// group of AudioMixer. Nothing starts it by itself; the game decides when
// (never during the loading scene).
//     Music::Play(SoundBank::Music("theme"), 1.5f);   // fade in over 1.5 s
//     Music::Stop(0.5f);                             // fade out, then stop
// Fades run on the unscaled clock, so a paused game still fades.
#include <memory>

namespace horde {

class AudioClip;

class Music {
public:
    // Playing the track that is already on does not restart it (a fade-out
    // under way turns back into a fade-in). Another track replaces it.
    static void Play(std::shared_ptr<AudioClip> clip, float fadeInSeconds = 0);
    static void Stop(float fadeOutSeconds = 0);
    // True while the track plays, including a fade-out; false once it ended.
    static bool IsPlaying();
    static bool IsFadingOut();
    // The track playing or fading out; null when none.
    static std::shared_ptr<AudioClip> Clip();

    static void SetVolume(float volume); // 0..1, before the mixer
    static float Volume();
    // Where the fade stands now, 0..1.
    static float Fade();

    // Pushes the fade to the mixer; AudioSystem::Update calls it each frame.
    static void Update();
};

} // namespace horde
