#include "app/RunScene.h"

#include "app/HeroTemplate.h"
#include "app/RunRecording.h"
#include "app/Session.h"
#include "foes/CameraShaker.h"     // foes: the bosses' camera shake
#include "foes/EnemyRunStats.h"    // foes
#include "foes/MiniBossRunStats.h" // foes
#include "hero/HeroBot.h"
#include "hero/NormalCharacter.h" // offers
#include "hero/PlayerBase.h"
#include "pickups/PickupMerger.h"
#include "pickups/PickupStats.h" // pickups
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "profile/DataSaved.h"
#include "profile/Language_Manager.h"
#include "run/CameraAutoScale.h"
#include "run/DataCollector.h"
#include "run/DigitalClock.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "run/MapData.h"
#include "run/MapLoopInfinity.h"
#include "run/RunConfig.h"
#include "scenarios/MapPickups.h"              // pickups
#include "scenarios/SpawnBossByScenario.h"     // foes
#include "scenarios/SpawnByScenario.h"         // foes
#include "scenarios/SpawnEnemyScreen.h"        // foes
#include "scenarios/SpawnMiniBossByScenario.h" // foes
#include "screens/AdScreens.h"                 // services: what the advert stand-ins draw
#include "screens/GameplayUI.h"                // hud
#include "screens/RunScreens.h"
#include "screens/UI_Lucky_Wheel.h"
#include "screens/UI_Notice.h"       // hud
#include "screens/UI_Select_Skill.h" // offers
#include "services/AdsManager.h"
#include "services/LocalServices.h"
#include "services/SoundController.h"
#include "skills/SkillSystem.h" // skills
#include "skills/SpawnMinion.h" // minions
#include "skills/Utils.h"       // skills
#include "spawning/Spawner.h"

namespace horde {

namespace {

// --skills: after the hero has taken its first skill, the listed cards are
// taken in order as if picked on the level-up screen, each one leaving the
// offer pools the way a pick does (a super skill also takes its spell's
// remaining picks with it).
class StartingSkills : public Component {
public:
    Handle<SkillSystem> skillSystem;
    Handle<UI_Select_Skill> offers;
    std::vector<std::string> skills;

    void Start() override {
        SkillSystem* system = skillSystem.Get();
        for (const std::string& id : skills) {
            Type_Skill type = Utils::Get_Type_Skill_By_Id(id);
            if (system) system->Upgrade_Skill(type);
            UI_Select_Skill* screen = offers.Get();
            if (!screen) continue;
            screen->Remove_Skill_From_Pool(type);
            // A super skill taken straight away: the spell it replaced is not dealt again.
            if (Utils::Check_Is_Super(type))
                std::erase(screen->m_Skill_A_Pool, Utils::Get_Skill_Connect_With_Super(type));
        }
    }
};

// [SECTION] The run scene's steps, in the order BuildRunScene takes them.
// Objects are made in that order, and it is the order they update in.

struct CameraRig {
    Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
};

// The main camera: it follows the hero with the map's dead zone and scales to the screen.
CameraRig BuildMainCamera(const Map& map, const RunConfig& config) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(map.cameraOrthoGraphicSize > 0 ? map.cameraOrthoGraphicSize : 9);
    auto* follow = cameraObject->AddComponent<FollowCamera>();
    follow->SetDeadZone(Rect{-map.deadZoneWidth / 2, -map.deadZoneHeight / 2, map.deadZoneWidth, map.deadZoneHeight});
    cameraObject->AddComponent<CameraShaker>()->followCamera = follow; // the stomps and landings of bosses
    auto* fit = cameraObject->AddComponent<CameraAutoScale>();
    fit->virtualCamera = follow;
    fit->defaultScreenWidth = config.referenceScreenWidth;
    fit->defaultScreenHeight = config.referenceScreenHeight;
    return {camera, follow};
}

// Hero: the template, and the bot that steers it when asked (headless: idle by default).
PlayerBase* PlaceHeroAndBot(FollowCamera& follow) {
    if (!Templates::Has("Hero")) RegisterHeroTemplate();
    GameObject* heroObject = Templates::Instantiate("Hero");
    PlayerBase* hero = heroObject ? heroObject->GetComponent<PlayerBase>() : nullptr;
    follow.SetTarget(heroObject);
    HeroBotMode botMode = HeroBot::RequestedMode();
    if (botMode == HeroBotMode::None && CurrentSession().headless) botMode = HeroBotMode::Idle;
    if (botMode != HeroBotMode::None && hero) {
        auto* bot = GameObject::Create("HeroBot")->AddComponent<HeroBot>();
        bot->mode = botMode;
        bot->hero = hero;
    }
    return hero;
}

// Skills: the registry; the hero takes its first skill (SA003) from it before its first frame.
SkillSystem* BuildSkillSystem(PlayerBase* hero) {
    auto* skillSystem = GameObject::Create("SkillSystem")->AddComponent<SkillSystem>();
    skillSystem->player = hero;
    skillSystem->skillTemplates = SkillTemplateList();
    if (hero) hero->skillSystem = skillSystem;
    return skillSystem;
}

// The map's boss fights, with --boss-at and --bosses applied to the first.
void BuildBossScenario(GameObject& holder, SpawnEnemyScreen* spawnScreen) {
    auto* bosses = holder.AddComponent<SpawnBossByScenario>();
    bosses->bossTemplatesByType = SpawnBossByScenario::DefaultBossTemplates();
    bosses->spawnScreen = spawnScreen;
    bosses->mapData = &MapData::Global();
    bosses->firstFightChange = CurrentSession().firstBossFight;
}

// Foes: the spawn points around the screen, the map's boss, wave and mini-boss
// scenarios (with --minibosses in place of the map's entries), the kill figures of the horde and of the
// mini-bosses. The boss scenario comes first so that it hears each clock tick first: a preparation pauses
// the other two on its own tick.
SpawnEnemyScreen* BuildFoes(Camera* camera) {
    auto* waves = GameObject::Create("SpawnByScenario");
    auto* spawnScreen = waves->AddComponent<SpawnEnemyScreen>();
    spawnScreen->LayOutMarkers();
    spawnScreen->mainCamera = camera;
    spawnScreen->mapData = &MapData::Global();
    BuildBossScenario(*waves, spawnScreen);
    auto* scenario = waves->AddComponent<SpawnByScenario>();
    scenario->spawnEnemyScreen = spawnScreen;
    scenario->mapData = &MapData::Global();
    auto* miniBosses = waves->AddComponent<SpawnMiniBossByScenario>();
    miniBosses->spawnEnemyScreen = spawnScreen;
    miniBosses->mapData = &MapData::Global();
    miniBosses->replacementEntries = CurrentSession().miniBosses;
    waves->AddComponent<EnemyRunStats>();
    waves->AddComponent<MiniBossRunStats>();
    return spawnScreen;
}

// Points the bot at each cage while it stands.
class CageGoalForBot : public Component {
public:
    void Awake() override {
        m_spawn = CageController::OnSpawnCage.Subscribe([](GameObject* cage) { HeroBot::SetGoal(cage); });
    }
    void OnDestroy() override { HeroBot::SetGoal(nullptr); }

private:
    Subscription m_spawn;
};

// Minions: the cages come at the spawn screen's far points, toward an edge foes may come from.
void BuildMinionSpawner(SpawnEnemyScreen* spawnScreen) {
    auto* spawner = GameObject::Create("SpawnMinion")->AddComponent<SpawnMinion>();
    Handle<SpawnEnemyScreen> screen(spawnScreen);
    spawner->cagePoint = [screen](float distance) {
        SpawnEnemyScreen* s = screen.Get();
        return s ? s->GetRandomPointFarFromPlayer(distance) : Vector2{};
    };
    // A bot walks to each cage as a player would.
    if (HeroBot::RequestedMode() != HeroBotMode::None || CurrentSession().headless)
        spawner->gameObject().AddComponent<CageGoalForBot>();
}

// The HUD with the run clock; headless, the bot answers every revive offered.
GameplayUI* BuildHud() {
    auto* hud = GameObject::Create("GameplayUI");
    auto* ui = hud->AddComponent<GameplayUI>();
    hud->AddComponent<DigitalClock>();
    hud->AddComponent<CheckShowBanner>(); // services: the run carries the banner
    hud->AddComponent<DataCollector>();   // developer read-out of kills by kind
    ui->BuildWidgets();                   // hud: the whole layer, headless too (it just isn't drawn)
    if (CurrentSession().headless || HeroBot::RequestedMode() != HeroBotMode::None) {
        // The bot answers the revive offer as --revive says (coins when they
        // cover the price, else the advert), through the buttons a player
        // presses (headless adverts are watched at once). A bot steering in a
        // window answers it too: nobody is at the keys.
        ui->m_UI_Revive->onOpened = [](UI_Revive& screen) { screen.Answer(UI_Revive::requestedPolicy); };
    }
    // The chest wheel: headless or bot-steered runs spin it, stop it at a seeded
    // moment and continue, as a player would.
    if (auto* wheel = dynamic_cast<UI_Lucky_Wheel*>(ui->Get_UI_Lucky_Wheel()))
        wheel->answeredByBot = CurrentSession().headless || HeroBot::RequestedMode() != HeroBotMode::None;
    // So do they close the minion popup after a short read.
    if (ui->m_UI_Minion)
        ui->m_UI_Minion->answeredByBot = CurrentSession().headless || HeroBot::RequestedMode() != HeroBotMode::None;
    return ui;
}

// Offers: the level-up screen with the run's pools; the hero's first skill spends one
// pick; headless runs answer it at random unless --pick says otherwise. Then the
// --skills cards.
void BuildOffers(GameplayUI& ui, SkillSystem* skillSystem) {
    auto* selectSkill = UI_Select_Skill::Create();
    selectSkill->Remove_Skill_From_Pool(NormalCharacter::kStartingSkill);
    // A bot steering the hero in a window answers them too: nobody is at the keys.
    if (selectSkill->pickPolicy == SkillPickPolicy::None &&
        (CurrentSession().headless || HeroBot::RequestedMode() != HeroBotMode::None))
        selectSkill->pickPolicy = SkillPickPolicy::Random;
    ui.m_UI_Select_Skill = selectSkill;
    if (!CurrentSession().startSkills.empty()) {
        // Made after the hero, so it starts after the hero has its first skill.
        auto* starting = GameObject::Create("StartingSkills")->AddComponent<StartingSkills>();
        starting->skillSystem = skillSystem;
        starting->offers = selectSkill;
        starting->skills = CurrentSession().startSkills;
    }
}

void BuildGameplayManager(PlayerBase* hero, const RunConfig& config) {
    auto* manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
    manager->player = hero;
    manager->playerCanReviveTimeMax = config.playerCanReviveTimeMax;
    manager->m_Max_Chest_Number = config.maxChestNumber;
    manager->m_Chest_Datas = config.chestData;
    manager->enemyLayer = LayerMask::GetMask("Enemy");
}

// Endless ground: lays the map's first tile at the origin before the first frame.
void BuildEndlessGround(FollowCamera* follow) {
    auto* ground = GameObject::Create("MapLoopInfinity")->AddComponent<MapLoopInfinity>();
    ground->mapData = &MapData::Global();
    ground->followCamera = follow;
}

} // namespace

void EnsurePersistentObjects() {
    if (!DataSaved::Instance()) GameObject::Create("DataSaved")->AddComponent<DataSaved>();
    // The stored language, before any screen shows a text (a later change re-translates them all anyway).
    if (!Language_Manager::Instance()) GameObject::Create("Language_Manager")->AddComponent<Language_Manager>();
    if (!Global_Canvas::Instance()) GameObject::Create("Global_Canvas")->AddComponent<Global_Canvas>();
    if (!SoundController::Instance()) SoundController::Create();
    UI_Notice::Create(); // hud: the notices that pop over any screen
    // services: the placeholder adverts, the loading overlay, the banner strip and the rate dialog are drawn in a
    // window; headless, adverts complete at once with nobody to watch them
    if (!CurrentSession().headless) AdStandInLayer::Create();
    LocalServices::CreatePersistentObjects();
}

void BuildRunScene() {
    RunRecording::OnRunSceneBuilding(); // first: a record starts from the state before anything is made
    EnsurePersistentObjects();
    const RunConfig& config = RunConfig::Global();
    Map map = MapData::Global().GetCurrentMapData();

    CameraRig rig = BuildMainCamera(map, config);
    PlayerBase* hero = PlaceHeroAndBot(*rig.follow);
    // The real ground tile templates before the pools make any tile.
    RegisterGroundTemplates();
    Spawner::Build(nullptr);
    SkillSystem* skillSystem = BuildSkillSystem(hero);
    SpawnEnemyScreen* spawnScreen = BuildFoes(rig.camera);
    BuildMinionSpawner(spawnScreen);
    // Pickups: what the hero collects, and the pickups the map lays out.
    GameObject::Create("PickupStats")->AddComponent<PickupStats>();
    GameObject::Create("PickupMerger")->AddComponent<PickupMerger>(); // far droplets and coins merge
    BuildMapPickupSpawners(GameObject::Create("MapPickups"), hero, spawnScreen);
    GameplayUI* ui = BuildHud();
    BuildOffers(*ui, skillSystem);
    BuildGameplayManager(hero, config);
    BuildEndlessGround(rig.follow);
    Log::Info("Run scene built for map " + std::to_string(DataSaved::Get_Loading_Map_Index()));
}

} // namespace horde
