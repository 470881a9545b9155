// The popup screens' shared open and close protocol.
#include "screens/Base_UI.h"

#include "platform/GameObject.h"
#include "services/SoundController.h"

namespace horde {

void Base_UI::Start() {
    isStart = true;
    OnReadyStart();
    OnThemeChange();
}

void Base_UI::OnReadyStart() {
    if (isUIOpening) return;
    isUIOpening = true;
    OnReadyOpenUI();
}

void Base_UI::Open_UI() {
    isUIOpening = false;
    gameObject().SetActive(true);
    // A screen that has not had its first frame yet runs the step from Start.
    if (isStart && !isUIOpening) OnReadyStart();
}

void Base_UI::_Btn_Close_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    Close_UI();
}

void Base_UI::Close_UI() {
    Perpare_Before_Close_UI();
    gameObject().SetActive(false);
}

} // namespace horde
