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

void FlashScreenEffect::ShowEffect() {
    ++shownCount;
    if (!image) return;
    m_fade.Kill();
    image->gameObject().SetActive(true);
    image->SetAlpha(peakAlpha);
    ui::Image* img = image;
    m_fade = Tweens::Fade(*image, 0.f, fadeTime).SetUpdate(true).OnComplete([img] { img->gameObject().SetActive(false); });
}

// [SECTION] HurtVignette

void HurtVignette::Show() {
    ++shownCount;
    if (!image) return;
    m_fade.Kill();
    image->gameObject().SetActive(true);
    image->SetAlpha(peakAlpha);
    ui::Graphic* img = image;
    m_fade = Tweens::Fade(*image, 0.f, fadeTime).SetUpdate(true).OnComplete([img] { img->gameObject().SetActive(false); });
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
