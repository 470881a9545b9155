#include "app/Scenes.h"

#include <memory>

#include "app/DemoScene.h"
#include "app/RunScene.h"
#include "app/Session.h"
#include "home/UI_Home.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"                 // hud
#include "screens/Notice_Not_Enough_Coin.h" // hud

namespace horde {
namespace {

// The loading scene loads the home scene in the background and lets it in once it is ready.
// NOT YET: the loading screen itself (its bar, and the app-open advert it may show before the home scene).
class LoadingFlow : public Component {
public:
    void Start() override {
        m_load = SceneManager::LoadSceneAsync(kHomeScene);
        m_load->allowSceneActivation = false;
    }
    void Update() override {
        if (m_load && m_load->progress >= 0.9f) m_load->allowSceneActivation = true;
    }

private:
    std::shared_ptr<AsyncOperation> m_load;
};

void BuildLoadingScene() { GameObject::Create("LoadingFlow")->AddComponent<LoadingFlow>(); }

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
