#include "app/Scenes.h"

#include <memory>
#include <utility>

#include "app/DemoScene.h"
#include "app/RunRecording.h"
#include "app/RunScene.h"
#include "app/Session.h"
#include "home/UI_Home.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h" // hud
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "screens/Notice_Not_Enough_Coin.h" // hud
#include "services/AppOpenAdManager.h"      // the app-open advert at launch

namespace horde {
namespace {

// The loading scene loads the home scene in the background and lets it in once it is ready.
// It starts loading an app-open advert; from the second launch on (the home
// screen was reached once), it shows one that is ready before the home scene,
// waiting for it at most kAdWaitSeconds, as long as the loading bar would take.
// NOT YET: the loading screen itself (its bar and its text).
class LoadingFlow : public Component {
public:
    static constexpr float kAdWaitSeconds = 3;

    void Start() override {
        m_installed = UtilGame::GetDataBool(UtilGame::KEY_INSTALL, false, DataSaved::kType);
        if (AppOpenAdManager* ads = AppOpenAdManager::Instance()) ads->LoadAd();
        m_load = SceneManager::LoadSceneAsync(kHomeScene);
        m_load->allowSceneActivation = false;
    }
    void Update() override {
        m_waited += Time::unscaledDeltaTime();
        AppOpenAdManager* ads = AppOpenAdManager::Instance();
        if (m_installed && !m_shown && ads && ads->IsAdAvailable()) {
            ads->ShowAdIfAvailable();
            ads->setUpdateTimeResume();
            m_shown = true;
        }
        bool adPending = m_installed && !m_shown && ads && ads->IsLoading() && m_waited < kAdWaitSeconds;
        if (m_load && m_load->progress >= 0.9f && !adPending) m_load->allowSceneActivation = true;
    }

private:
    std::shared_ptr<AsyncOperation> m_load;
    bool m_installed = false;
    bool m_shown = false;
    float m_waited = 0;
};

void BuildLoadingScene() {
    EnsurePersistentObjects(); // services: the app-open advert loads while the game does
    GameObject::Create("LoadingFlow")->AddComponent<LoadingFlow>();
}

void BuildHomeScene() {
    EnsurePersistentObjects();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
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
