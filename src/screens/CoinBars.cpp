// Coin, kill and bank counters.
#include "screens/CoinBars.h"

#include <string>

#include "home/Bool_Global_Variable.h"
#include "home/DataSaved.h"
#include "platform/ui/Widgets.h"

namespace horde {

// [SECTION] Layout_Coin_Bar

void Layout_Coin_Bar::Awake() {
    Listen();
    Refresh();
}

void Layout_Coin_Bar::Start() {
    Listen();
    Refresh();
}

void Layout_Coin_Bar::Listen() {
    if (!m_Live_Data_Coin_In_game || m_listened == m_Live_Data_Coin_In_game) return;
    m_listened = m_Live_Data_Coin_In_game;
    m_sub = m_Live_Data_Coin_In_game->OnValueChanged.Subscribe([this] { Refresh(); });
}

void Layout_Coin_Bar::Refresh() {
    if (m_Txt_Sum_Coin) m_Txt_Sum_Coin->SetText(std::to_string(DataSaved::Get_Coin_In_Game()));
}

// [SECTION] Layout_Kill_Bar

void Layout_Kill_Bar::Awake() {
    Listen();
    Refresh();
}

void Layout_Kill_Bar::Start() {
    Listen();
    Refresh();
}

void Layout_Kill_Bar::Listen() {
    if (!m_Live_Data_Sum_Enemy_Die || m_listened == m_Live_Data_Sum_Enemy_Die) return;
    m_listened = m_Live_Data_Sum_Enemy_Die;
    m_sub = m_Live_Data_Sum_Enemy_Die->OnValueChanged.Subscribe([this] { Refresh(); });
}

void Layout_Kill_Bar::Refresh() {
    enemyKilledNumber = DataSaved::Get_Sum_Enemy_Die();
    if (m_Txt_Sum_Enemy_Die) m_Txt_Sum_Enemy_Die->SetText(std::to_string(enemyKilledNumber));
}

// [SECTION] ShowCoinNumber

void ShowCoinNumber::Awake() {
    Listen();
    Refresh();
}

void ShowCoinNumber::Start() {
    Listen();
    Refresh();
}

void ShowCoinNumber::Listen() {
    if (!m_Live_Data_Coin_Change || m_listened == m_Live_Data_Coin_Change) return;
    m_listened = m_Live_Data_Coin_Change;
    m_sub = m_Live_Data_Coin_Change->OnValueChanged.Subscribe([this] { Refresh(); });
}

void ShowCoinNumber::Refresh() {
    if (coinText) coinText->SetText(std::to_string(DataSaved::Get_Sum_Coin()));
}

} // namespace horde
