#pragma once
// The counters that redraw from the profile's change signals: the run's coins
// (Layout_Coin_Bar), the run's kills (Layout_Kill_Bar) and the coin bank
// (ShowCoinNumber). Each listens from creation on and draws again before its
// first frame; without a signal wired it reads the profile once.
#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

class Bool_Global_Variable;
namespace ui {
class Text;
}

class Layout_Coin_Bar : public Component {
public:
    Bool_Global_Variable* m_Live_Data_Coin_In_game = nullptr;
    ui::Text* m_Txt_Sum_Coin = nullptr;

    void Awake() override;
    void Start() override;
    void Refresh();

private:
    void Listen();
    Subscription m_sub;
    Bool_Global_Variable* m_listened = nullptr;
};

class Layout_Kill_Bar : public Component {
public:
    // The kill count last shown; the result screen reads it.
    static inline int enemyKilledNumber = 0;
    Bool_Global_Variable* m_Live_Data_Sum_Enemy_Die = nullptr;
    ui::Text* m_Txt_Sum_Enemy_Die = nullptr;

    void Awake() override;
    void Start() override;
    void Refresh();

private:
    void Listen();
    Subscription m_sub;
    Bool_Global_Variable* m_listened = nullptr;
};

class ShowCoinNumber : public Component {
public:
    Bool_Global_Variable* m_Live_Data_Coin_Change = nullptr;
    ui::Text* coinText = nullptr;

    void Awake() override;
    void Start() override;
    void Refresh();

private:
    void Listen();
    Subscription m_sub;
    Bool_Global_Variable* m_listened = nullptr;
};

} // namespace horde
