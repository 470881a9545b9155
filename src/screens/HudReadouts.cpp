// The screen flash, the warning overlay and the hurt edge.
#include "screens/HudReadouts.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"
#include "profile/FlashLimiter.h"

namespace horde {

// [SECTION] FlashScreenEffect

void FlashScreenEffect::ShowEffect() {
    ++shownCount;
    if (!image || !FlashLimiter::TryFlash()) return;
    m_flash.Kill();
    image->gameObject().SetActive(true);
    image->SetAlpha(0);
    ui::Image* flash = image;
    m_flash = Tweens::Fade(*flash, 1.f, kRiseSeconds).SetUpdate(true).OnComplete([this, flash] {
        m_flash = Tweens::Fade(*flash, 0.f, kFallSeconds).SetUpdate(true);
    });
}

// [SECTION] WarningScreen

void WarningScreen::Awake() {
    if (!image) image = GetComponent<ui::Graphic>();
    if (image) m_fullAlpha = image->alpha();
}

void WarningScreen::OnEnable() {
    // Each showing starts from clear.
    runTime = 0;
    isIncrease = true;
    SetAlpha(0);
}

// A swell still running when the overlay closes would light it the next time it opens.
void WarningScreen::OnDisable() { m_swell.Kill(); }

void WarningScreen::Update() {
    if (isIncrease) {
        runTime += Time::deltaTime();
        if (runTime > 1) {
            runTime = 1;
            isIncrease = false;
        }
    } else {
        runTime -= Time::deltaTime();
        if (runTime <= 0) {
            runTime = 0;
            isIncrease = true;
        }
    }
    // While a swell runs it has the overlay; the pulse carries on underneath.
    if (!m_swell.IsActive()) SetAlpha(std::clamp(runTime, 0.0f, 1.0f));
}

void WarningScreen::ShowEffect() {
    m_swell.Kill();
    SetAlpha(0);
    m_swell = Tweens::Value(
                  0.0f, alphaValueMax, 1.0f, [this](float v) { SetAlpha(v); }, this)
                  .OnComplete([this] {
                      m_swell = Tweens::Value(
                          alphaValueMax, 0.0f, 1.0f, [this](float v) { SetAlpha(v); }, this);
                  });
}

void WarningScreen::SetAlpha(float value) {
    alphaValue = value;
    if (image) image->SetAlpha(m_fullAlpha * value);
}

// [SECTION] HurtVignette

namespace {
// The red edge: on at full strength, then a fade in real time that switches
// the graphic off at its end. A new call restarts the fade.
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

void HurtVignette::Show() {
    ++shownCount;
    if (FlashLimiter::TryFlash()) FlashAndFade(image, peakAlpha, fadeTime, m_fade);
}

bool HurtVignette::IsShowing() const { return image && image->gameObject().activeSelf() && image->color().a > 0; }

} // namespace horde
