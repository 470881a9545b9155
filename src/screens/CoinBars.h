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

// What the three counters share: listen to the signal from creation on (and
// pick up a signal wired later), and draw again on it and before the first frame.
class SignalCounter : public Component {
public:
    void Awake() override;
    void Start() override;
    virtual void Refresh() = 0;

protected:
    virtual Bool_Global_Variable* Signal() const = 0;

private:
    void Listen();
    Subscription m_sub;
    Bool_Global_Variable* m_listened = nullptr;
};

class Layout_Coin_Bar : public SignalCounter {
public:
    Bool_Global_Variable* m_Live_Data_Coin_In_game = nullptr;
    ui::Text* m_Txt_Sum_Coin = nullptr;

    void Refresh() override;

protected:
    Bool_Global_Variable* Signal() const override { return m_Live_Data_Coin_In_game; }
};

class Layout_Kill_Bar : public SignalCounter {
public:
    // The kill count last shown; the result screen reads it.
    static inline int enemyKilledNumber = 0;
    Bool_Global_Variable* m_Live_Data_Sum_Enemy_Die = nullptr;
    ui::Text* m_Txt_Sum_Enemy_Die = nullptr;

    void Refresh() override;

protected:
    Bool_Global_Variable* Signal() const override { return m_Live_Data_Sum_Enemy_Die; }
};

class ShowCoinNumber : public SignalCounter {
public:
    Bool_Global_Variable* m_Live_Data_Coin_Change = nullptr;
    ui::Text* coinText = nullptr;

    void Refresh() override;

protected:
    Bool_Global_Variable* Signal() const override { return m_Live_Data_Coin_Change; }
};

} // namespace horde
