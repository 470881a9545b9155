// Skill cooldown icons.
#include "screens/SkillCDBar.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "skills/SkillBase.h"

namespace horde {

// [SECTION] SkillCDItem

void SkillCDItem::StartCountDown(float time) {
    // Starting an item that is still counting restarts it from zero, so a repeated cooldown never
    // adds to the old one.
    fillAmountValue = 0;
    if (skillIcon) skillIcon->SetFillAmount(0);
    countDownTime = 0;
    countDownTimeMax = time;
    isRunningCountDown = true;
}

// The fill is set before the clock advances, so the first update draws an empty icon. A length of
// zero counts as full instead of dividing by zero, and the item hides in that same update.
void SkillCDItem::Update() {
    if (!isRunningCountDown) return;
    fillAmountValue = countDownTimeMax > 0 ? countDownTime / countDownTimeMax : 1;
    if (skillIcon) skillIcon->SetFillAmount(fillAmountValue);
    countDownTime += Time::deltaTime();
    if (countDownTimeMax <= countDownTime) {
        isRunningCountDown = false;
        gameObject().SetActive(false);
    }
}

// [SECTION] SkillCDBar

SkillCDItem* SkillCDBar::ItemFor(Type_Skill skill) const {
    int v = int(skill);
    // Spell ids serve directly as indexes, which needs SA001 to be 0. Supers follow from slot 8,
    // so SSA03 lands on 8 + 2 = 10.
    if (v >= int(Type_Skill::SA001) && v <= int(Type_Skill::SA008)) return items[size_t(v)];
    if (v >= int(Type_Skill::SSA01) && v <= int(Type_Skill::SSA08))
        return items[size_t(8 + v - int(Type_Skill::SSA01))];
    return nullptr;
}

void SkillCDBar::OnSkillStartCD(Type_Skill skill, float seconds) {
    if (seconds < minCDAllow) return;
    SkillCDItem* item = ItemFor(skill);
    if (!item) return;
    item->gameObject().SetActive(true);
    item->StartCountDown(seconds);
}

void SkillCDBar::Start() {
    m_sub = SkillBase::OnSkillStartCD.Subscribe([this](Type_Skill s, float t) { OnSkillStartCD(s, t); });
}

void SkillCDBar::LateUpdate() {
    float x = 0;
    for (SkillCDItem* item : items) {
        if (!item || !item->gameObject().activeSelf()) continue;
        if (auto* r = item->GetComponent<ui::RectTransform>()) r->SetAnchoredPosition({x, 0});
        x += spacing;
    }
    if (!backing) return;
    bool any = x > 0;
    if (backing->gameObject().activeSelf() != any) backing->gameObject().SetActive(any);
    if (!any) return;
    constexpr float kMargin = 8;
    backing->rect().SetAnchoredPosition({-kMargin, kMargin});
    // The last icon adds its own width instead of a full step. With three icons shown x is 288, so
    // the panel is 288 - 96 + 84 + 16 = 292 wide and 100 high.
    backing->rect().SetSizeDelta({x - spacing + iconSize + 2 * kMargin, iconSize + 2 * kMargin});
}

} // namespace horde
