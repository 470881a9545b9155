// Flying coins.
#include "screens/CoinEffect.h"

#include <cstdlib>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace horde {

void CoinEffect::SetCoinNumber(int value) {
    coinNumber = value;
    if (coinUIText) coinUIText->SetText(std::to_string(value));
}

// Takes the middle of the canvas rectangle: one at (100, 200) sized 64 by 64 gives (132, 232). A
// null widget gives the origin.
Vector2 CoinEffect::CanvasPoint(const ui::RectTransform* rect) {
    if (!rect) return {};
    Rect r = rect->CanvasRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void CoinEffect::Start() { PrepareCoins(); }

// Reached from Start and from Begin, so an effect may be played before the first frame. The flag
// lets the coins be made once; a later change to maxCoins does not add more.
void CoinEffect::PrepareCoins() {
    if (m_prepared) return;
    m_prepared = true;
    for (int i = 0; i < maxCoins; ++i) {
        GameObject* coin = nullptr;
        if (!animatedCoinTemplate.empty() && Templates::Has(animatedCoinTemplate))
            coin = Templates::Instantiate(animatedCoinTemplate, {}, &transform());
        // Covers an empty template name, an unregistered one and a failed instantiation alike.
        if (!coin) {
            ui::Image* image = ui::CreateImage(gameObject(), "Coin", Color::White());
            image->SetSprite("hud_coin");
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            coin = &image->gameObject();
        }
        if (auto* r = coin->GetComponent<ui::RectTransform>()) {
            // Anchored to the corner and pivoted at its middle, a coin's anchored position is the
            // point its centre sits on, which is what Fly animates.
            r->SetAnchors({0, 0}, {0, 0});
            r->SetPivot({0.5f, 0.5f});
            r->SetSizeDelta({64, 64});
        }
        coin->SetActive(false);
        coinQueue.push_back(coin);
    }
}

// [SECTION] Starting

void CoinEffect::Play_Effect(Vector2 startPoint, int startCoin, int finalCoin, std::function<void()> done) {
    m_Anim_Done = std::move(done);
    // The target's place is read at each start, so a resized window still lands the coins on it.
    if (target) targetPosition = CanvasPoint(target);
    Begin(startPoint, startCoin, finalCoin);
}

void CoinEffect::Play_Effect(ui::Text* text, Vector2 startPoint, int startCoin, int finalCoin,
                             std::function<void()> done) {
    // Replaces the counter even with null, which then runs the effect without a text. The overload
    // with isUIInCamera keeps the old counter instead.
    coinUIText = text;
    Play_Effect(startPoint, startCoin, finalCoin, std::move(done));
}

void CoinEffect::Play_Effect(int startCoin, int finalCoin, std::function<void()> done) {
    Play_Effect(CanvasPoint(m_Pos_Start), startCoin, finalCoin, std::move(done));
}

void CoinEffect::Play_Effect(bool isUIInCamera, ui::Text* text, Transform* targetTransform, int startCoin,
                             int finalCoin, std::function<void()> done) {
    if (targetTransform) {
        if (isUIInCamera) {
            Camera* camera = Camera::main();
            auto* canvas = gameObject().GetComponentInParent<ui::Canvas>();
            Vector2 screen = camera ? camera->WorldToScreenPoint(targetTransform->position()) : Vector2{};
            float scale = canvas ? canvas->ScaleFactor() : 1.0f;
            // Screen pixels become canvas units with y flipped. On a screen 1920 high at scale 2,
            // the point (400, 1520) becomes (200, 200).
            targetPosition = {screen.x / scale, (ui::Canvas::ScreenSize().y - screen.y) / scale};
        } else {
            targetPosition = CanvasPoint(targetTransform->gameObject().GetComponent<ui::RectTransform>());
        }
    }
    if (text) coinUIText = text;
    m_Anim_Done = std::move(done);
    // Goes straight to Begin, because the other overloads read `target` again and would overwrite
    // the targetPosition worked out above.
    Begin(CanvasPoint(m_Pos_Start), startCoin, finalCoin);
}

// [SECTION] Flight

void CoinEffect::Begin(Vector2 startPoint, int startCoin, int finalCoin) {
    PrepareCoins();
    isRunningEffect = true;
    if (delayShowTime <= 0) {
        Fly(startPoint, startCoin, finalCoin);
        return;
    }
    // The tween has an empty setter and serves only as a timer. isRunningEffect is already true
    // while it waits.
    Tweens::Value(
        0.f, 1.f, delayShowTime, [](float) {}, this)
        .SetUpdate(true)
        .OnComplete([this, startPoint, startCoin, finalCoin] { Fly(startPoint, startCoin, finalCoin); });
}

void CoinEffect::Fly(Vector2 startPoint, int startCoin, int finalCoin) {
    // Whole-number step per landing. From 0 to 100 it is 5, so with ten coins nine landings show
    // 45 and the tenth sets 100. A difference under 20 gives a step of 0, and the number waits for
    // the last coin.
    m_step = std::abs(startCoin - finalCoin) / 20;
    m_final = finalCoin;
    SetCoinNumber(startCoin);
    m_countdown = maxCoins;
    int launched = 0;
    for (int i = 0; i < maxCoins && !coinQueue.empty(); ++i) {
        GameObject* coin = coinQueue.front();
        coinQueue.pop_front();
        coin->SetActive(true);
        auto* rect = coin->GetComponent<ui::RectTransform>();
        Vector2 from = startPoint + Vector2{Random::Global().Range(-spread, spread), 0};
        float duration = Random::Global().Range(minAnimationDuration, maxAnimationDuration);
        // Placed at once, so the coin does not show at the spot where its last flight ended.
        if (rect) rect->SetAnchoredPosition(from);
        Tweens::Value(
            from, targetPosition, duration,
            [rect](Vector2 p) {
                if (rect) rect->SetAnchoredPosition(p);
            },
            coin)
            .SetEase(easeType)
            .SetUpdate(true)
            .OnComplete([this, coin] { Land(coin); });
        ++launched;
    }
    // Fewer idle coins than asked for (a second effect still flying): count only those in the air.
    m_countdown = launched;
    // With no coin in the air Land would not be called, so the count, the flag and the callback
    // are settled here.
    if (launched == 0) {
        SetCoinNumber(m_final);
        isRunningEffect = false;
        if (m_Anim_Done) m_Anim_Done();
    }
}

// The coin goes back to the queue before the callback below runs, so an effect started from there
// can use it again.
void CoinEffect::Land(GameObject* coin) {
    coin->SetActive(false);
    coinQueue.push_back(coin);
    --m_countdown;
    if (m_countdown > 0) {
        SetCoinNumber(coinNumber + m_step);
        return;
    }
    // Sets the exact total, making up for what the rounded-down steps left out.
    SetCoinNumber(m_final);
    isRunningEffect = false;
    if (m_Anim_Done) {
        auto done = m_Anim_Done; // the callback may start another effect
        done();
    }
}

} // namespace horde
