#pragma once
// The base of every popup screen: the open and close protocol that all of them
// share. Opening activates the screen's object and runs its ready step once it
// has passed its first frame (at once when it already has, at its first frame
// otherwise), exactly once per opening. Closing runs the pre-close step and
// deactivates the object.
//
// A screen overrides the Open_UI variant it needs, stores the argument and
// calls the parameterless Open_UI. Overriding one overload hides the others
// in C++, so a derived screen writes `using Base_UI::Open_UI;`.
// A derived screen that overrides Start must call Base_UI::Start().
#include <functional>

#include "platform/Component.h"
#include "run/Status_Complete.h"

namespace horde {

// Why the not-enough-coins popup is open.
enum class Type_Notification { Need_Coin_To_Revive = 0 };

class Base_UI : public Component {
public:
    // [SECTION] State
    bool isUIOpening = false; // the ready-open step has run for the current opening
    bool isStart = false;     // the component has passed its first frame

    // [SECTION] Steps a screen fills in (nothing in the base)
    virtual void OnThemeChange() {}
    virtual void OnReadyOpenUI() {}
    virtual void Perpare_Before_Close_UI() {}
    virtual void Open_UI(int total_Level_Up) { (void)total_Level_Up; }
    virtual void Open_UI(std::function<void()> actionClose) { (void)actionClose; }
    virtual void Open_UI(Type_Notification type_Notification) { (void)type_Notification; }
    virtual void Open_UI(Status_Complete status_Complete) { (void)status_Complete; }

    // [SECTION] Protocol
    // Before the first frame: marks the screen started and runs a pending ready step.
    void Start() override;
    // Opens this screen.
    virtual void Open_UI();
    // Click sound, then Close_UI.
    virtual void _Btn_Close_OnClick();
    // Pre-close step, then the screen's object goes inactive.
    void Close_UI();

private:
    void OnReadyStart();
};

} // namespace horde
