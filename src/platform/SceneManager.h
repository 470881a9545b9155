#pragma once
// Scenes by build index. A scene is a builder that makes its objects; loading
// one replaces every object that is not persistent, at the end of the frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"

namespace horde {

struct SceneDefinition {
    int buildIndex = 0;
    std::string name;
    std::function<void()> build;   // makes the scene's objects
    std::function<void()> prepare; // optional heavy work done before activation (a background load)
};

// A background load. Its progress stops at 0.9 while allowSceneActivation is false.
class AsyncOperation {
public:
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    int buildIndex = 0;

private:
    friend class Engine;
    bool m_prepared = false;
};

class SceneManager {
public:
    static void Register(SceneDefinition scene);
    static bool IsRegistered(int buildIndex);
    static const SceneDefinition* Find(int buildIndex);

    // Replaces the scene at the end of the current frame.
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // For start-up, outside any frame: replaces the scene now.
    static void LoadSceneImmediate(int buildIndex);

    static int ActiveSceneIndex();
    static std::string ActiveSceneName();

    // Raised after a scene's builder has run, with its build index.
    static inline Event<int> OnSceneLoaded;
};

} // namespace horde
