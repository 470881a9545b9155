#pragma once
// The game's sound player: cues routed to the main source, the pooled players
// or the music source, honouring the profile's sound and music switches.
#include "run/Singleton.h"
#include "services/Type_Sound.h"

namespace horde {

class SoundController : public Singleton<SoundController> {
public:
    // Each does nothing while no sound player exists.
    static void Play_Sounds(Type_Sound cue);
    static void Play_Sound_Clicks();
    static void Play_Musics(Type_Sound cue);
    static void Play_Musics(bool isPlay);
    static void Toggle_Music_Click();
    static void Toggle_Sound_Click();
    static void Stop_Sounds();

    virtual void Play_Sound(Type_Sound cue) {}
    virtual void Play_Music(Type_Sound cue) {}
    virtual void Play_Music(bool isPlay) {}
    virtual void Toggle_Music_OnClick() {}
    virtual void Toggle_Sound_OnClick() {}
    virtual void Stop_Sound() {}
};

} // namespace horde
