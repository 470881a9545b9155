#pragma once
namespace horde {

// Build indices of the three scenes.
enum SceneIndex : int { kLoadingScene = 0, kHomeScene = 1, kRunScene = 2, kDemoScene = 3 };

// Registers the builders of the loading, home and run scenes, and the engine demo (--demo).
void RegisterScenes();

} // namespace horde
