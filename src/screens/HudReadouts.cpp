// Depth by height, the screen flash and the pool read-outs.
#include "screens/HudReadouts.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] UpdateLayerSort

void UpdateLayerSort::Update() {
    if (useSprite) return;
    tempPosition = transform().position();
    // One order step per hundredth of a unit, lower on screen in front.
    depthOrder = -int(std::lround(tempPosition.y * 100));
    if (spriteRenderer) spriteRenderer->SetSortingOrder(depthOrder);
}

// [SECTION] FlashScreenEffect

namespace {
// Both full-screen effects: on at full strength, then a fade in real time that
// switches the graphic off at its end. A new call restarts the fade.
void FlashAndFade(ui::Graphic* graphic, float peakAlpha, float fadeTime, Tween& fade) {
    if (!graphic) return;
    fade.Kill();
    graphic->gameObject().SetActive(true);
    graphic->SetAlpha(peakAlpha);
    fade = Tweens::Fade(*graphic, 0.f, fadeTime).SetUpdate(true).OnComplete([graphic] {
        graphic->gameObject().SetActive(false);
    });
}
} // namespace

void FlashScreenEffect::ShowEffect() {
    ++shownCount;
    FlashAndFade(image, peakAlpha, fadeTime, m_fade);
}

// [SECTION] HurtVignette

void HurtVignette::Show() {
    ++shownCount;
    FlashAndFade(image, peakAlpha, fadeTime, m_fade);
}

bool HurtVignette::IsShowing() const { return image && image->gameObject().activeSelf() && image->color().a > 0; }

// [SECTION] Pool read-outs

namespace {
std::string Line(const std::string& label, const Pool* pool) {
    int active = pool ? pool->GetActiveCount() : 0;
    int all = pool ? pool->GetAllCount() : 0;
    return label + std::to_string(active) + "/" + std::to_string(all);
}
} // namespace

std::string ShowEnemyNumber::Compose() const {
    Spawner* s = Spawner::Instance();
    const std::string* labels[] = {&enemy1Str, &enemy2Str, &enemy3Str, &enemy4Str,
                                   &enemy5Str, &enemy6Str, &enemy7Str, &enemy8Str};
    std::string out;
    for (int i = 0; i < 8; ++i) {
        if (i) out += "\n";
        out += Line(*labels[i], s ? s->GetEnemyPool(EnemyType(int(EnemyType::SCR001) + i)) : nullptr);
    }
    return out;
}

void ShowEnemyNumber::Update() {
    if (txtShow) txtShow->SetText(Compose());
}

std::string ShowExpNumber::Compose() const {
    Spawner* s = Spawner::Instance();
    return Line(expGreenSStr, s ? s->ItemGreenExpSPool() : nullptr) + "\n" +
           Line(expGreenMStr, s ? s->ItemGreenExpMPool() : nullptr) + "\n" +
           Line(expOrangeStr, s ? s->ItemOrangeExpPool() : nullptr) + "\n" +
           Line(expVioletStr, s ? s->ItemVioletExpPool() : nullptr);
}

void ShowExpNumber::Update() {
    if (txtShow) txtShow->SetText(Compose());
}

} // namespace horde
