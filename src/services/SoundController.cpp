#include "services/SoundController.h"

namespace horde {

void SoundController::Play_Sounds(Type_Sound cue) {
    if (auto* s = Instance()) s->Play_Sound(cue);
}
void SoundController::Play_Sound_Clicks() { Play_Sounds(Type_Sound::Click); }
void SoundController::Play_Musics(Type_Sound cue) {
    if (auto* s = Instance()) s->Play_Music(cue);
}
void SoundController::Play_Musics(bool isPlay) {
    if (auto* s = Instance()) s->Play_Music(isPlay);
}
void SoundController::Toggle_Music_Click() {
    if (auto* s = Instance()) s->Toggle_Music_OnClick();
}
void SoundController::Toggle_Sound_Click() {
    if (auto* s = Instance()) s->Toggle_Sound_OnClick();
}
void SoundController::Stop_Sounds() {
    if (auto* s = Instance()) s->Stop_Sound();
}

} // namespace horde
