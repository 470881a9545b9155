#pragma once
// The hero's record, read from data/hero.json: base values of its stats, the
// foes' layers, its figure, animator, collider, follow slots, health bar and
// which levelling receiver it uses (see XPData.h and data/xp.json).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTable.h"

namespace horde {

class AnimatorController;

struct HeroData {
    static constexpr const char* kFile = "hero.json";

    // [SECTION] Stats (base values)
    float speed = 250; // distance per physics step: velocity = speed x fixed step
    float damage = 20;
    float maxHp = 200;
    float critDamageChancePercent = 0;
    float critDamageMultiply = 1;
    float skillCountDown = 1, skillDuration = 1, skillSizeA = 1;
    std::vector<std::string> enemyLayers{"Enemy"};

    // [SECTION] Body
    std::string layer = "Hero";
    float colliderRadius = 0.35f;
    float mass = 1;
    std::vector<Vector2> followSlots;

    // [SECTION] Looks
    std::string figure = "hero";
    std::string skin;
    std::string sprite = "hero_figure";
    std::string idleAnimationName = "idle", runAnimationName = "run", dieAnimationName = "die";
    std::shared_ptr<const AnimatorController> animator; // null: no state graph
    std::string healthBarBackground = "hero_hp_bg", healthBarFill = "hero_hp_fill";
    Vector2 healthBarOffset{0, -0.7f};
    Vector2 healthBarSize{1.1f, 0.16f};

    // [SECTION] Levels
    std::string xpReceiver = "Hero"; // a receiver of data/xp.json

    static HeroData& Global();
    static HeroData Read(DataReader root);
};

// data/hero.json, checked as "hero"; a file with errors is not taken. The
// check also wants the receiver it names listed in data/xp.json.
extern const DataTable<HeroData> kHeroTable;

} // namespace horde
