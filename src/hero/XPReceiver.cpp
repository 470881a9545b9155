#include "hero/XPReceiver.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace horde {

void XPReceiver::ReceiveXP(int amount) {
    if (!rec() || !rec()->ReceiveXP(amount, nullptr)) return;
    // Every droplet picked comes here: the line is built only when it is shown.
    if (Log::InfoEnabled()) Log::Info(gameObject().name() + " is granted " + std::to_string(amount) + " XP.");
}

bool XPReceiver::ReceiveXP(int amount, GameObject* granter) {
    if (!rec() || !rec()->ReceiveXP(amount, granter)) return false;
    if (Log::InfoEnabled())
        Log::Info(gameObject().name() + " is granted " + std::to_string(amount) + " XP by " +
                  (granter ? granter->name() : std::string()) + ".");
    return true;
}

void XPReceiver::ResetXP() {
    if (rec()) rec()->ResetXP();
}

void XPReceiver::Awake() {
    if (rec()) rec()->Init(this);
}

void XPReceiver::OnEnable() {
    if (canReceiveXPSet) canReceiveXPSet->Add(this);
    if (resetXPWhenEnabled) ResetXP();
}

void XPReceiver::OnDisable() {
    if (canReceiveXPSet) canReceiveXPSet->Remove(this);
}

void XPReceiver::OnDestroy() {
    // The record outlives this scene: it must not raise events on a receiver that is gone.
    if (rec() && rec()->caller == this) rec()->caller = nullptr;
    if (canReceiveXPSet) canReceiveXPSet->Remove(this);
}

} // namespace horde
