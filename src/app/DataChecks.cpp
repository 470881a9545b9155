#include "app/DataChecks.h"

#include <algorithm>

#include "app/BossFrameworkTemplates.h" // bosses: the markers, the burst and the arena
#include "app/BossTemplates.h"          // foes: the bosses and their attacks
#include "app/HeroTemplate.h"           // hero: the "Hero" template
#include "app/MiniBossTemplates.h"      // foes: the mini-bosses and their attacks
#include "app/MinionTemplates.h"        // minions: the butterfly, its bullet and the cage
#include "app/ToxicTemplates.h"         // foes: the toxic bullet and puddle
#include "foes/BossData.h"              // bosses: data/bosses.json
#include "foes/EnemyKinds.h"            // foes: data/enemies.json and the enemy templates
#include "foes/FarFoes.h"               // foes: data/far_foes.json
#include "hero/HeroData.h"              // hero: data/hero.json
#include "hero/XPData.h"                // hero: data/xp.json
#include "home/Data_Map.h"              // home: data/home.json
#include "pickups/DropItem.h"           // pickups: data/drops.json
#include "pickups/PickupMerger.h"       // pickups: data/pickup_merge.json
#include "pickups/PickupTemplates.h"    // pickups: the item pool templates
#include "platform/Localization.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/audio/SoundBank.h"
#include "platform/data/DataTable.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRecipes.h"
#include "profile/UtilGame.h"
#include "run/MapData.h"
#include "run/OfferPoolData.h" // offers: data/offers.json
#include "run/RunConfig.h"
#include "scenarios/MapPickups.h"        // pickups: data/map_pickups.json
#include "scenarios/SpawnBossData.h"     // foes: boss scenarios
#include "scenarios/SpawnMiniBossData.h" // foes: mini-boss scenarios
#include "scenarios/SpawnScenarioData.h" // foes: wave scenarios
#include "screens/LuckyWheelRules.h"     // lucky wheel: data/lucky_wheel.json
#include "screens/SkillCards.h"          // offers: data/offers_cards.json
#include "screens/UI_Loading.h"          // loading: data/loading.json
#include "services/ServiceSettings.h"    // services: keys, units, the advert stand-in, switches
#include "services/SoundController.h"    // the cues the game plays
#include "skills/CharmData.h"            // charms: data/charms.json
#include "skills/MinionData.h"           // minions: data/minions.json
#include "skills/SkillData.h"            // skills: data/skills.json
#include "skills/SkillSystem.h"          // skills: RegisterSkillTemplates
#include "spawning/PlaceholderPoolable.h"
#include "spawning/PoolData.h"

#include "services/NotificationDataMulti.h" // services: data/notifications.json, the reminders' plan

namespace horde {

namespace {

// The recipe and animator files the game's code draws on. Without one the
// game would still start, with magenta stand-ins or a hero that never moves,
// so a missing one is refused like any other bad data.
const std::vector<std::string> kSpriteRecipeFiles = {
    "boss_framework.json",
    "bosses.json",
    "enemies.json",
    "grounds.json",
    "hero_player.json",
    "hud.json",
    "pickups.json",
    "placeholders.json",
    "skill_icons.json",
    "skills.json",
    "skills_auras.json",
    "skills_missiles.json",
    "skills_returning.json",
    "skills_strikes.json",
    "toxic.json",
    "minibosses.json",
    "minions.json", // minions: the butterfly, its bullets and the cage
    "home.json"};   // loading and home: the title, the bar, the islands, the padlock
const std::vector<std::string> kAnimatorFiles = {"boss_gbs001.json", "boss_gbs002.json", "boss_gbs003.json",
                                                 "boss_gbs004.json", "boss_gbs005.json", "boss_gbs006.json",
                                                 "figures.json",     "foe.json",         "hero.json"};

// The application's own settings: the package identifier, which is part of
// every key the saved profile stores (two identifiers never share values),
// and the outside services' settings: keys, unit identifiers and the app
// token (supplied with a build, empty in the tree), the advert stand-in's
// fill and timings, and the build's switches.
struct AppSettings {
    std::string packageIdentifier = UtilGame::kDefaultPackageIdentifier;
    ServiceSettings services;
};

void ReadAdSettings(const DataReader& ads, AdSettings& into) {
    ads.AllowOnly({"sdkKey", "bannerUnit", "interstitialUnit", "rewardedUnit", "appOpenUnit", "fill", "loadSeconds",
                   "slowLoadSeconds", "interstitialSeconds", "rewardedSeconds", "appOpenSeconds", "revenueUsd"});
    into.sdkKey = ads.Field("sdkKey").String();
    into.bannerUnit = ads.Field("bannerUnit").String();
    into.interstitialUnit = ads.Field("interstitialUnit").String();
    into.rewardedUnit = ads.Field("rewardedUnit").String();
    into.appOpenUnit = ads.Field("appOpenUnit").String();
    DataReader fill = ads.Field("fill");
    if (std::optional<AdFill> f = ParseAdFill(fill.String("fill")))
        into.fill = *f;
    else if (fill.IsString())
        fill.Error("expected fill, none, slow or flaky, got " + DataQuote(fill.String()));
    into.loadSeconds = ads.Field("loadSeconds").FloatInRange(0, 60, into.loadSeconds);
    into.slowLoadSeconds = ads.Field("slowLoadSeconds").FloatInRange(0, 60, into.slowLoadSeconds);
    into.interstitialSeconds = ads.Field("interstitialSeconds").FloatInRange(0, 120, into.interstitialSeconds);
    into.rewardedSeconds = ads.Field("rewardedSeconds").FloatInRange(0, 120, into.rewardedSeconds);
    into.appOpenSeconds = ads.Field("appOpenSeconds").FloatInRange(0, 120, into.appOpenSeconds);
    DataReader revenue = ads.Field("revenueUsd");
    revenue.AllowOnly({"banner", "interstitial", "rewarded", "appOpen"});
    // Dollars are read in double precision: the revenue reports carry them unrounded.
    auto dollars = [&](const char* name, double& into) {
        DataReader r = revenue.Field(name);
        double v = r.Double(into);
        if (r.IsNumber() && (v < 0 || v > 100))
            r.Error("expected US dollars from 0 to 100, got " + std::to_string(v));
        else
            into = v;
    };
    dollars("banner", into.bannerRevenue);
    dollars("interstitial", into.interstitialRevenue);
    dollars("rewarded", into.rewardedRevenue);
    dollars("appOpen", into.appOpenRevenue);
}

std::vector<DataError> ReadAppSettings(const DataFile& file, AppSettings& into) {
    DataReader root = file.Root();
    root.AllowOnly({"packageIdentifier", "ads", "attribution", "switches"});
    into.packageIdentifier = root.Field("packageIdentifier").String(UtilGame::kDefaultPackageIdentifier);
    if (file.Ok() && into.packageIdentifier.empty()) root.Field("packageIdentifier").Error("must not be empty");
    ReadAdSettings(root.Field("ads"), into.services.ads);
    DataReader attribution = root.Field("attribution");
    attribution.AllowOnly({"appToken"});
    DataReader token = attribution.Field("appToken");
    into.services.attributionAppToken = token.String();
    const std::string& t = into.services.attributionAppToken;
    bool tokenOk = t.empty() || (t.size() == 12 && std::all_of(t.begin(), t.end(), [](char c) {
                                     return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                                 }));
    if (!tokenOk) token.Error("expected empty or 12 lower-case letters and digits, got " + DataQuote(t));
    DataReader switches = root.Field("switches");
    switches.AllowOnly({"disableLog", "testAds", "testNotify", "fullCoin", "buildForMarketing"});
    BuildSwitches& b = into.services.switches;
    b.disableLog = switches.Field("disableLog").Bool();
    b.testAds = switches.Field("testAds").Bool();
    b.testNotify = switches.Field("testNotify").Bool();
    b.fullCoin = switches.Field("fullCoin").Bool();
    b.buildForMarketing = switches.Field("buildForMarketing").Bool();
    return file.Errors();
}

// data/app.json; a file with errors leaves the identifier as it was.
constexpr DataTable<AppSettings> kAppSettingsTable{
    .name = "app", .file = "app.json", .read = ReadAppSettings, .onError = DataTableOnError::KeepPrevious};

// Every cue the game plays needs its recipe: without one the cue is silent
// and the only sign is a log line in the middle of a run.
std::vector<DataError> CheckSoundCues(const std::filesystem::path& dataDir) {
    std::vector<DataError> errors;
    SoundRecipes recipes;
    if (!LoadSoundRecipes(dataDir, recipes).empty()) return errors; // the sounds check reports those
    for (int i = 0; i < SoundController::kCueCount; ++i) {
        auto cue = Type_Sound(i);
        std::string_view name = SoundController::CueName(cue);
        bool music = cue == Type_Sound::Music;
        bool found = music ? recipes.tracks.count(name) > 0 : recipes.cues.count(name) > 0;
        if (!found)
            errors.push_back({"data/" + std::string(music ? SoundBank::kMusicFile : SoundBank::kSoundsFile),
                              DataPathJoin(music ? "tracks" : "cues", name), "missing: the game plays this sound"});
    }
    return errors;
}

// The hero is drawn by the figure hero.json names, in the skin it names, and
// plays that figure's animations by name: each must be in data/animators, or
// the run starts with a hero that stands still or is drawn wrong.
std::vector<DataError> CheckHeroFigure(const std::filesystem::path& dataDir) {
    std::vector<DataError> errors;
    HeroData hero;
    if (!kHeroTable.Read(dataDir, hero).empty()) return errors; // the hero check reports those
    const std::string file = "data/" + std::string(HeroData::kFile);
    std::shared_ptr<const Figure> figure;
    for (const auto& f : AnimationLibrary::FiguresIn(dataDir))
        if (f->name == hero.figure) figure = f;
    // The files that hold figures, and the one that holds this one: a
    // mistake here may as well be in them as in hero.json, so they are named.
    std::vector<std::string> holders;
    std::string figureFile;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / AnimationLibrary::kFolder, ec)) {
        std::string rel = std::string(AnimationLibrary::kFolder) + "/" + entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        DataFile f = DataFile::Load(dataDir, rel);
        if (!f.Root().Has("figures")) continue;
        holders.push_back(f.Name());
        if (f.Root().Field("figures").Has(hero.figure)) figureFile = f.Name();
    }
    std::sort(holders.begin(), holders.end());
    if (!figure) {
        std::string where;
        for (const std::string& h : holders)
            where += (where.empty() ? "" : ", ") + h;
        errors.push_back({file, "figure",
                          "no figure " + DataQuote(hero.figure) + " in " + (where.empty() ? "data/animators" : where)});
        return errors;
    }
    const std::string theFigure = "figure " + DataQuote(figure->name) + " of " + figureFile;
    auto hasAnimation = [&](const std::string& name) {
        return std::any_of(figure->animations.begin(), figure->animations.end(),
                           [&](const FigureAnimation& a) { return a.name == name; });
    };
    if (!hero.skin.empty() && std::find(figure->skins.begin(), figure->skins.end(), hero.skin) == figure->skins.end())
        errors.push_back({file, "skin", theFigure + " has no skin " + DataQuote(hero.skin)});
    const std::pair<const char*, const std::string*> names[] = {{"animationNames.idle", &hero.idleAnimationName},
                                                                {"animationNames.run", &hero.runAnimationName},
                                                                {"animationNames.die", &hero.dieAnimationName}};
    for (const auto& [path, name] : names)
        if (!hasAnimation(*name)) errors.push_back({file, path, theFigure + " has no animation " + DataQuote(*name)});
    if (hero.animator)
        for (std::size_t i = 0; i < hero.animator->states().size(); ++i) {
            const std::string& state = hero.animator->states()[i].name;
            if (!hasAnimation(state))
                errors.push_back({file, DataPathIndex("animator.states", i) + ".name",
                                  theFigure + " has no animation " + DataQuote(state)});
        }
    return errors;
}

// Every drop table a boss names must be in data/drops.json: a missing one
// would leave the boss's death with one drop fewer and no word why.
std::vector<DataError> CheckBossDrops(const std::filesystem::path& dataDir) {
    std::vector<DataError> errors;
    BossTable bosses;
    DropTables drops;
    if (!kBossTable.Read(dataDir, bosses).empty() || !kDropTables.Read(dataDir, drops).empty())
        return errors; // the bosses and drops checks report those
    const std::string file = "data/" + std::string(BossTable::kFile);
    for (const BossRecord& b : bosses.bosses)
        for (std::size_t i = 0; i < b.drops.size(); ++i)
            if (!drops.Find(b.drops[i]))
                errors.push_back({file,
                                  DataPathIndex(DataPathJoin(DataPathJoin("bosses", BossTypeName(b.type)), "drops"), i),
                                  "no table " + DataQuote(b.drops[i]) + " in data/" + DropTables::kFile});
    return errors;
}

} // namespace

std::vector<DataError> LoadGameDataFiles(const std::filesystem::path& dataDir) {
    std::vector<DataError> errors;
    auto add = [&](std::vector<DataError> more) { errors.insert(errors.end(), more.begin(), more.end()); };
    std::vector<DataError> app = kAppSettingsTable.Load(dataDir);
    if (app.empty()) {
        UtilGame::SetPackageIdentifier(kAppSettingsTable.Global().packageIdentifier);
        // services: what the command line gave (--ads, --test-ads, --full-coin) is laid over the file afterwards
        bool headless = ServiceSettings::Current().headless;
        ServiceSettings::Current() = kAppSettingsTable.Global().services;
        ServiceSettings::Current().headless = headless;
    }
    add(std::move(app));
    add(kMapTable.Load(dataDir));
    add(kRunConfigTable.Load(dataDir));
    add(Physics2D::LoadSettings(dataDir));
    add(kPoolTable.Load(dataDir));
    // skills: the records, then the real skill and flare templates, before the placeholders
    add(kSkillTable.Load(dataDir));
    add(kCharmTable.Load(dataDir)); // charms: their fractions, checked against the skill records
    // offers: the level-up pools, then the card data (names and descriptions from the skill table)
    add(kOfferPoolTable.Load(dataDir));
    add(kSkillCardTable.Load(dataDir));
    add(kLuckyWheelTable.Load(dataDir)); // lucky wheel: its timings, trails and coins
    RegisterSkillTemplates();
    // foes: the kinds' records, their templates and every map's wave scenario, before the placeholders
    add(kEnemyKindTable.Load(dataDir));
    add(kFarFoeTable.Load(dataDir)); // foes: how far off screen they travel without their collider
    RegisterEnemyTemplates();
    add(kWaveScenarioTable.Load(dataDir));
    add(kBossScenarioTable.Load(dataDir));
    add(kMiniBossScenarioTable.Load(dataDir));
    // pickups: the drop tables and map pickup numbers, then the pickup templates, before the placeholders
    add(kDropTables.Load(dataDir));
    add(kMapPickupTable.Load(dataDir));
    add(kPickupMergeTable.Load(dataDir)); // pickups: when far droplets and coins merge
    RegisterPickupTemplates();
    // bosses: their records and the arena's size, then the fight's own templates, before the placeholders
    add(kBossTable.Load(dataDir));
    RegisterBossFrameworkTemplates();
    // bosses: their templates read their animators when a boss is made, after the load below
    RegisterBossTemplates();
    RegisterToxicTemplates();        // the toxic bullet and puddle a mini-boss and two bosses throw
    RegisterMiniBossTemplates();     // foes: the mini-bosses (their records are in data/bosses.json) and their attacks
    add(kMinionTable.Load(dataDir)); // minions: the butterfly's levels and the cages' rules, then their templates
    RegisterMinionTemplates();
    RegisterPlaceholderTemplates(); // the pools no template above serves (PlaceholderPoolable.h says which)
    add(AnimationLibrary::Load(dataDir));
    // hero: the levelling records, the hero's record, then its template
    add(kXPTable.Load(dataDir));
    add(kHeroTable.Load(dataDir));
    RegisterHeroTemplate();
    add(kNotificationTable.Load(dataDir)); // services: the reminders' plan
    add(kLoadingPace.Load(dataDir));       // loading: how the bar fills
    add(kHomeSettings.Load(dataDir));      // home: the shop's price, the carousel's slide
    return errors;
}

void RegisterDataChecks() {
    auto& catalog = DataCatalog::Global();
    kAppSettingsTable.Register(catalog);
    kMapTable.Register(catalog);
    kRunConfigTable.Register(catalog);
    Localization::RegisterDataCheck(catalog);
    AnimationLibrary::SetRequiredFiles(kAnimatorFiles);
    AnimationLibrary::RegisterDataCheck(catalog);           // data/animators/*.json
    RegisterSpriteRecipeCheck(catalog, kSpriteRecipeFiles); // data/sprites/*.json
    SoundBank::RegisterDataCheck(catalog);
    catalog.RegisterCheck("sound cues", CheckSoundCues);
    Physics2D::RegisterDataCheck(catalog);
    kPoolTable.Register(catalog);
    kEnemyKindTable.Register(catalog);        // foes: data/enemies.json
    kFarFoeTable.Register(catalog);           // foes: data/far_foes.json
    kWaveScenarioTable.Register(catalog);     // foes: data/waves/*.json and the maps' spawnCreepData
    kBossScenarioTable.Register(catalog);     // foes: data/bosses/*.json (the fights; not data/bosses.json)
    kMiniBossScenarioTable.Register(catalog); // foes: data/minibosses/*.json, with warnings
    kXPTable.Register(catalog);               // hero: data/xp.json
    kHeroTable.Register(catalog);             // hero: data/hero.json
    catalog.RegisterCheck("hero figure", CheckHeroFigure);
    kSkillTable.Register(catalog);     // skills: data/skills.json
    kCharmTable.Register(catalog);     // charms: data/charms.json
    kMinionTable.Register(catalog);    // minions: data/minions.json
    kDropTables.Register(catalog);     // pickups: data/drops.json
    kMapPickupTable.Register(catalog); // pickups: data/map_pickups.json
    kBossTable.Register(catalog);      // bosses: data/bosses.json
    catalog.RegisterCheck("boss drops", CheckBossDrops);
    // pickups: data/pickup_merge.json, when far droplets and coins merge
    kPickupMergeTable.Register(catalog);
    kOfferPoolTable.Register(catalog);  // offers: data/offers.json
    kSkillCardTable.Register(catalog);  // offers: data/offers_cards.json and its sprites
    kLuckyWheelTable.Register(catalog); // lucky wheel: data/lucky_wheel.json
    // services: data/notifications.json, the reminders' plan
    kNotificationTable.Register(catalog);
    kLoadingPace.Register(catalog);  // loading: data/loading.json
    kHomeSettings.Register(catalog); // home: data/home.json
}

} // namespace horde
