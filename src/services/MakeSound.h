#pragma once
// A sound request for GameSoundManager: whoever wants a sound raises
// MakeSound::OnMakeSound with one, and the manager plays it on a free source.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

class AudioClip;

struct MySound {
    std::shared_ptr<AudioClip> audioClip;
    std::string description;
    float volumeValue = 1;
};

class MakeSound : public Component {
public:
    static inline Event<MySound*> OnMakeSound;

    MySound sound; // what Play() with no argument asks for

    void Play(MySound* request) { OnMakeSound.Raise(request); }
    void Play() { Play(&sound); }
};

} // namespace horde
