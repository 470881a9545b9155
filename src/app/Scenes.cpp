#include "app/Scenes.h"

#include <utility>

#include "app/DemoScene.h"
#include "app/RunRecording.h"
#include "app/RunScene.h"
#include "app/Session.h"
#include "home/UI_Home.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"                 // hud
#include "screens/Notice_Not_Enough_Coin.h" // hud
#include "screens/UI_Loading.h"             // the loading screen
#include "screens/UI_Settings.h"

namespace horde {
namespace {

void BuildLoadingScene() {
    EnsurePersistentObjects(); // services: the app-open advert loads while the game does
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    UI_Loading::Create(*ui::CreateCanvas("LoadingCanvas"))->sceneIndex = kHomeScene;
}

void BuildHomeScene() {
    EnsurePersistentObjects();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    // screens: the home's cog opens the same settings screen as the run's pause screen
    UI_Home::openSettings = [](GameObject& parent) { UI_Settings::Open(parent); };
    GameObject::Create("UI_Home")->AddComponent<UI_Home>();
    // hud: the home's popups over the home screen; the not-enough-coins popup waits closed
    ui::Canvas* popups = ui::CreateCanvas("HomePopups", {1080, 1920}, 0.5f, 10);
    popups->gameObject().AddComponent<UI_Notice_In_Home>()->m_Notice_Not_Enough_Coin =
        Notice_Not_Enough_Coin::Create(*popups);
    // The run cut off last time, offered once, over everything: it is continued or ended before another starts.
    if (auto offer = std::exchange(CurrentSession().resumeOffer, std::nullopt)) RunRecording::OfferResume(*offer);
}

} // namespace

Session& CurrentSession() {
    static Session session;
    return session;
}

void RegisterScenes() {
    SceneManager::Register({kLoadingScene, "Loading", BuildLoadingScene, {}});
    SceneManager::Register({kHomeScene, "Home", BuildHomeScene, {}});
    SceneManager::Register({kRunScene, "Run", BuildRunScene, {}});
    SceneManager::Register({kDemoScene, "Demo", BuildDemoScene, {}});
}

} // namespace horde
