// Coin, kill and bank counters.
#include "screens/CoinBars.h"

#include <string>

#include "platform/ui/Widgets.h"
#include "profile/Bool_Global_Variable.h"
#include "profile/DataSaved.h"

namespace horde {

// [SECTION] SignalCounter

void SignalCounter::Awake() {
    Listen();
    Refresh();
}

void SignalCounter::Start() {
    Listen();
    Refresh();
}

// Runs from both Awake and Start. The comparison keeps one signal from being subscribed to twice,
// and a signal wired between the two calls is picked up by the second.
void SignalCounter::Listen() {
    Bool_Global_Variable* signal = Signal();
    if (!signal || m_listened == signal) return;
    m_listened = signal;
    m_sub = signal->OnValueChanged.Subscribe([this] { Refresh(); });
}

// [SECTION] The counters

void Layout_Coin_Bar::Refresh() {
    if (m_Txt_Sum_Coin) m_Txt_Sum_Coin->SetText(std::to_string(DataSaved::Get_Coin_In_Game()));
}

void Layout_Kill_Bar::Refresh() {
    // Stored ahead of the text check, so the shared count is current even when no text is wired.
    enemyKilledNumber = DataSaved::Get_Sum_Enemy_Die();
    if (m_Txt_Sum_Enemy_Die) m_Txt_Sum_Enemy_Die->SetText(std::to_string(enemyKilledNumber));
}

void ShowCoinNumber::Refresh() {
    if (coinText) coinText->SetText(std::to_string(DataSaved::Get_Sum_Coin()));
}

} // namespace horde
