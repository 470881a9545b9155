// Floating damage numbers.
#include "screens/DamagePopup.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "profile/DataSaved.h"
#include "spawning/Spawner.h"

namespace horde {

// The lookup runs only when no text was assigned beforehand, so a popup built by hand can name its
// own.
void DamagePopup::Awake() {
    whiteColor = {255, 255, 255, 255};
    yellowColor = {255, 234, 0, 255};
    orangeColor = {255, 127, 80, 255};
    if (!damageText) damageText = GetComponent<TextRenderer>();
}

// Returns null when damage numbers are switched off, when there is no spawner or pool, or when the
// pool gives no popup, so callers must check the result before using it.
DamagePopup* DamagePopup::Create(Vector2 position, int damageAmount) {
    if (!DataSaved::Get_Show_Damage_Numbers()) return nullptr;
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->DamagePopupPool() : nullptr;
    if (!pool) return nullptr;
    Poolable* obj = pool->Get();
    auto* popup = obj ? obj->GetComponent<DamagePopup>() : nullptr;
    if (!popup) return nullptr;
    // The position has to be set before Setup, which works out the end of the rise from it: a
    // popup at y 3 rises to 3.75.
    popup->transform().SetPosition(position);
    popup->Setup(damageAmount, false);
    return popup;
}

// Each bound belongs to the higher band: 99 is white, 100 yellow, 200 orange. Zero and negative
// amounts are white.
Color DamagePopup::ColorFor(int amount) const {
    if (amount < 100) return whiteColor.ToColor();
    if (amount < 200) return yellowColor.ToColor();
    return orangeColor.ToColor();
}

// Popups are reused, so text, colour, alpha and scale are all set anew; the last use ended shrunk
// to 0 and faded out.
void DamagePopup::Setup(int damageAmout, bool isCrit) {
    (void)isCrit; // a critical hit looks the same
    if (damageText) damageText->SetText(std::to_string(damageAmout));
    Tweens::Kill(&gameObject());
    if (damageText) Tweens::Kill(damageText);
    textColor = ColorFor(damageAmout);
    if (damageText) {
        damageText->SetColor(textColor);
        damageText->SetAlpha(1);
        damageText->SetSortingOrder(++sortingOrder);
    }
    Transform& t = transform();
    t.SetLocalScale({0.1f, 0.1f});
    Tweens::Scale(t, 0.2f, moveUpTime);
    // The second stage starts only when the rise ends. With the default times that is 0.5 s of
    // rising and 0.75 s of fading, 1.25 s before the popup returns to the pool.
    Tweens::Move(t, t.position() + Vector2{0, moveUpDistance}, moveUpTime).OnComplete([this] {
        TextRenderer* text = damageText;
        Tweens::Scale(transform(), 0.f, disappearTime);
        float total = disappearTime;
        Tweens::Value(
            disappearTime, 0.f, disappearTime,
            [text, total](float v) {
                // Alpha is the share of time left: 0.375 of 0.75 gives 0.5. The test avoids
                // dividing by a zero disappearTime.
                if (text) text->SetAlpha(total > 0 ? v / total : 0);
            },
            this)
            .OnComplete([this] { DestroyByPool(); });
    });
}

void DamagePopup::RegisterTemplate() {
    Templates::Register(kTemplateName, [] {
        GameObject* o = GameObject::Create(kTemplateName);
        // The text is added ahead of the popup, whose Awake looks for one on the same object.
        auto* text = o->AddComponent<TextRenderer>();
        // At the popup's full scale of 0.2 a line is half a unit high.
        text->SetLineHeight(2.5f);
        // A thick, fully dark rim: the numbers fly over light sand and snow as
        // well as the darkest grounds, and over the foes themselves.
        text->style().outline = 5;
        text->style().outlineColor = {0.02f, 0.02f, 0.03f, 1};
        auto* popup = o->AddComponent<DamagePopup>();
        popup->damageText = text;
        return o;
    });
}

} // namespace horde
