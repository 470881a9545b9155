#pragma once
// The HUD's skill cooldown icons: one item per spell and super skill that
// fills from empty to full over its cooldown and then hides. The bar follows
// SkillBase::OnSkillStartCD; buffs and cooldowns shorter than minCDAllow show
// nothing.
#include <array>

#include "hero/Type_Skill.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

namespace ui {
class Image;
class Canvas;
} // namespace ui

class SkillCDItem : public Component {
public:
    ui::Image* skillIcon = nullptr; // drawn as a fill
    float fillAmountValue = 0;
    bool isRunningCountDown = false;
    float countDownTime = 0;
    float countDownTimeMax = 0;

    void StartCountDown(float time);
    void Update() override;
};

class SkillCDBar : public Component {
public:
    // SA001..SA008 then SSA01..SSA08.
    std::array<SkillCDItem*, 16> items{};
    float minCDAllow = 0;
    float spacing = 96;           // canvas units between the shown icons, left to right
    float iconSize = 84;          // canvas units
    ui::Image* backing = nullptr; // a dark panel behind the shown icons; hidden with none

    // The item of a spell or super skill; null for any other skill.
    SkillCDItem* ItemFor(Type_Skill skill) const;
    void OnSkillStartCD(Type_Skill skill, float seconds);

    void Start() override;
    // Packs the shown icons into a row.
    void LateUpdate() override;
    void OnDestroy() override { m_sub.Reset(); }

private:
    Subscription m_sub;
};

} // namespace horde
