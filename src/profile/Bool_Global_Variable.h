#pragma once
// A shared boolean with a change event: the profile raises it when the coin
// bank, the run's kills or the run's coins change, and displays redraw.
// Listeners re-read the profile; the value itself carries nothing.
#include <string>

#include "platform/Event.h"
#include "platform/Log.h"

namespace horde {

class Bool_Global_Variable {
public:
    std::string m_List_Notify;   // who raises it (documentation only)
    std::string m_List_Listener; // who listens (documentation only)
    bool m_InitialValue = false;
    bool m_EnableDebugging = false;
    Event<> OnValueChanged;

    bool Value() const { return m_Value; }
    // Fires every time, whether or not the value changed.
    void SetValue(bool v) {
        m_Value = v;
        OnValueChanged.Raise();
        if (m_EnableDebugging) Log::Info(std::string("Value was changed : ") + (v ? "True" : "False"));
    }

private:
    bool m_Value = false;
};

} // namespace horde
