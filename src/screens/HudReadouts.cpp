// The screen flash and the hurt edge.
#include "screens/HudReadouts.h"

#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"

namespace horde {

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

} // namespace horde
