#pragma once
// Flying coins: a handful of coin images made once from a template fly from a
// start point to a target, and a counter text counts up as they land. Points
// are in canvas units of the canvas the effect sits under (the effect's
// object should stretch over it).
//
//     effect->Play_Effect(DataSaved::Get_Sum_Coin() - 100, DataSaved::Get_Sum_Coin(), [] { ... });
#include <deque>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/tween/Ease.h"

namespace horde {

class GameObject;
class Transform;
namespace ui {
class RectTransform;
class Text;
} // namespace ui

class CoinEffect : public Component {
public:
    // [SECTION] Fields
    ui::RectTransform* m_Pos_Start = nullptr; // default start point of the flight
    ui::Text* coinUIText = nullptr;           // counter updated as coins land (optional)
    std::string animatedCoinTemplate;         // template of one flying coin; a plain coin image without one
    ui::RectTransform* target = nullptr;      // flight target, read when an effect starts
    int maxCoins = 10;
    std::deque<GameObject*> coinQueue; // idle coins
    bool isRunningEffect = false;
    float minAnimationDuration = 0.5f, maxAnimationDuration = 1.0f;
    Ease easeType = Ease::InOutQuad;
    float spread = 100;      // horizontal scatter of the start points (± canvas units)
    float delayShowTime = 0; // real-time seconds before the coins start
    Vector2 targetPosition;  // canvas units
    std::function<void()> m_Anim_Done;

    int CoinNumber() const { return coinNumber; }
    void SetCoinNumber(int value);

    // [SECTION] Starting an effect
    void Play_Effect(Vector2 startPoint, int startCoin, int finalCoin, std::function<void()> done);
    void Play_Effect(ui::Text* text, Vector2 startPoint, int startCoin, int finalCoin, std::function<void()> done);
    void Play_Effect(int startCoin, int finalCoin, std::function<void()> done);
    // From m_Pos_Start to `targetTransform`: a world object (converted through
    // the main camera) when isUIInCamera, a widget's canvas point otherwise.
    void Play_Effect(bool isUIInCamera, ui::Text* text, Transform* targetTransform, int startCoin, int finalCoin,
                     std::function<void()> done);

    void Start() override;

    // Canvas point of a widget's centre.
    static Vector2 CanvasPoint(const ui::RectTransform* rect);

private:
    void PrepareCoins();
    void Begin(Vector2 startPoint, int startCoin, int finalCoin);
    void Fly(Vector2 startPoint, int startCoin, int finalCoin);
    void Land(GameObject* coin);

    int coinNumber = 0;
    int m_step = 0;
    int m_final = 0;
    int m_countdown = 0;
    bool m_prepared = false;
};

} // namespace horde
