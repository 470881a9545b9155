#include "app/Scenes.h"

#include <memory>

#include "app/DemoScene.h"
#include "app/RunScene.h"
#include "app/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace horde {
namespace {

// Until the loading screen has its own look, the loading scene loads the home
// scene in the background and lets it in once it is ready.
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
    GameObject::Create("Home");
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
