/*
 * Loads the hero's record from its data file and checks it. kHeroTable ties the steps together:
 * ReadHero fills a HeroData through HeroData::Read and returns the file's errors, while CheckHero
 * reads into a scratch record and also looks up the levelling receiver. Read starts from the
 * struct's defaults and overrides them with what the data supplies.
 */
#include "hero/HeroData.h"

#include "hero/XPData.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/DataCatalog.h"

namespace horde {

HeroData& HeroData::Global() { return kHeroTable.Global(); }

HeroData HeroData::Read(DataReader root) {
    HeroData d;
    if (!root.Exists()) return d;
    root.AllowOnly({"stats", "enemyLayers", "layer", "colliderRadius", "mass", "followSlots", "figure", "skin",
                    "sprite", "animationNames", "animator", "healthBar", "xpReceiver"});

    DataReader stats = root.Field("stats");
    stats.AllowOnly({"speed", "damage", "maxHp", "critDamageChancePercent", "critDamageMultiply", "skillCountDown",
                     "skillDuration", "skillSizeA"});
    d.speed = stats.Field("speed").FloatAtLeast(0, d.speed);
    d.damage = stats.Field("damage").FloatAtLeast(0, d.damage);
    d.maxHp = stats.Field("maxHp").FloatAbove(0, d.maxHp);
    // The fallbacks from here down to skillSizeA are literals that repeat the defaults in
    // HeroData, so a changed default must be changed in both places.
    d.critDamageChancePercent = stats.Optional("critDamageChancePercent").FloatInRange(0, 100, 0);
    d.critDamageMultiply = stats.Optional("critDamageMultiply").FloatAtLeast(0, 1);
    d.skillCountDown = stats.Optional("skillCountDown").FloatAbove(0, 1);
    d.skillDuration = stats.Optional("skillDuration").FloatAbove(0, 1);
    d.skillSizeA = stats.Optional("skillSizeA").FloatAbove(0, 1);

    // The default list already holds "Enemy", so it is emptied before filling: a listed "Boss"
    // replaces it instead of joining it. Without the key the default stays.
    if (root.Has("enemyLayers")) {
        d.enemyLayers.clear();
        root.Field("enemyLayers").ForEach([&](DataReader r) { d.enemyLayers.push_back(r.String()); });
    }
    d.layer = root.Optional("layer").String(d.layer);
    d.colliderRadius = root.Optional("colliderRadius").FloatAbove(0, d.colliderRadius);
    d.mass = root.Optional("mass").FloatAbove(0, d.mass);
    root.Optional("followSlots").ForEach([&](DataReader r) { d.followSlots.push_back(r.Vec2()); });

    d.figure = root.Optional("figure").String(d.figure);
    d.skin = root.Optional("skin").String();
    d.sprite = root.Optional("sprite").String(d.sprite);
    DataReader names = root.Optional("animationNames");
    names.AllowOnly({"idle", "run", "die"});
    d.idleAnimationName = names.Optional("idle").String(d.idleAnimationName);
    d.runAnimationName = names.Optional("run").String(d.runAnimationName);
    d.dieAnimationName = names.Optional("die").String(d.dieAnimationName);
    if (root.Has("animator")) d.animator = AnimatorController::Read(root.Field("animator"), "hero_player");

    DataReader bar = root.Optional("healthBar");
    bar.AllowOnly({"background", "fill", "offset", "size"});
    d.healthBarBackground = bar.Optional("background").String(d.healthBarBackground);
    d.healthBarFill = bar.Optional("fill").String(d.healthBarFill);
    d.healthBarOffset = bar.Optional("offset").Vec2(d.healthBarOffset);
    d.healthBarSize = bar.Optional("size").Vec2(d.healthBarSize);

    d.xpReceiver = root.Optional("xpReceiver").String(d.xpReceiver);
    return d;
}

namespace {

// The target is overwritten even when the file has errors, so a caller must look at the returned
// list before using it.
std::vector<DataError> ReadHero(const DataFile& file, HeroData& into) {
    into = HeroData::Read(file.Root());
    return file.Errors();
}

std::vector<DataError> CheckHero(const std::filesystem::path& dir) {
    HeroData scratch;
    auto errors = kHeroTable.Read(dir, scratch);
    // After an error the receiver name may be no more than the default, so the lookup below is
    // left out.
    if (!errors.empty()) return errors;
    // The receiver it names must be one of data/xp.json.
    XPData xp;
    // If the levelling file itself has errors there is no reliable list to compare with, and
    // nothing is added here. An omitted xpReceiver is still looked up, under the default "Hero".
    if (!kXPTable.Read(dir, xp).empty() || xp.receivers.count(scratch.xpReceiver)) return errors;
    errors.push_back({std::string("data/") + HeroData::kFile, "xpReceiver",
                      "names the receiver \"" + scratch.xpReceiver + "\", which data/xp.json does not list"});
    return errors;
}

} // namespace

// The extern declaration in the header gives this constant external linkage; a constexpr variable
// at namespace scope would otherwise be private to this file.
constexpr DataTable<HeroData> kHeroTable{.name = "hero",
                                         .file = HeroData::kFile,
                                         .read = ReadHero,
                                         .onError = DataTableOnError::KeepPrevious,
                                         .check = CheckHero};

} // namespace horde
