#include "app/RunScene.h"

#include "app/Session.h"
#include "hero/PlayerBase.h"
#include "home/DataSaved.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "run/CameraAutoScale.h"
#include "run/DigitalClock.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "run/MapData.h"
#include "run/RunConfig.h"
#include "screens/RunScreens.h"
#include "services/SoundController.h"
#include "spawning/Spawner.h"

namespace horde {

void EnsurePersistentObjects() {
    if (!DataSaved::Instance()) GameObject::Create("DataSaved")->AddComponent<DataSaved>();
    if (!Global_Canvas::Instance()) GameObject::Create("Global_Canvas")->AddComponent<Global_Canvas>();
    if (!SoundController::Instance()) SoundController::Create();
}

void BuildRunScene() {
    EnsurePersistentObjects();
    const RunConfig& config = RunConfig::Global();
    Map map = MapData::Global().GetCurrentMapData();

    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(map.cameraOrthoGraphicSize > 0 ? map.cameraOrthoGraphicSize : 9);
    auto* follow = cameraObject->AddComponent<FollowCamera>();
    follow->SetDeadZone(Rect{-map.deadZoneWidth / 2, -map.deadZoneHeight / 2, map.deadZoneWidth, map.deadZoneHeight});
    auto* fit = cameraObject->AddComponent<CameraAutoScale>();
    fit->virtualCamera = follow;
    fit->defaultScreenWidth = config.referenceScreenWidth;
    fit->defaultScreenHeight = config.referenceScreenHeight;

    auto* heroObject = GameObject::Create("Hero");
    auto* hero = heroObject->AddComponent<PlayerBase>();
    follow->SetTarget(heroObject);

    Spawner::Build(nullptr);

    auto* hud = GameObject::Create("GameplayUI");
    auto* ui = hud->AddComponent<GameplayUI>();
    ui->m_UI_Win_Lose = hud->AddComponent<UI_Win_Lose>();
    ui->m_UI_Revive = hud->AddComponent<UI_Revive>();
    hud->AddComponent<DigitalClock>();
    if (CurrentSession().headless) {
        // The bot takes every revive offered, as a player watching the advert would.
        ui->m_UI_Revive->onOpened = [](UI_Revive& screen) {
            screen.Close();
            GameplayTime::UnPauseGame();
            if (auto* m = GameplayManager::Instance()) m->RevivePlayer();
        };
    }

    auto* manager = GameObject::Create("GameplayManager")->AddComponent<GameplayManager>();
    manager->player = hero;
    manager->playerCanReviveTimeMax = config.playerCanReviveTimeMax;
    manager->m_Max_Chest_Number = config.maxChestNumber;
    manager->m_Chest_Datas = config.chestData;
    manager->enemyLayer = LayerMask::GetMask("Enemy");
    Log::Info("Run scene built for map " + std::to_string(DataSaved::Get_Loading_Map_Index()));
}

} // namespace horde
