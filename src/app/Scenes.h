#pragma once
namespace horde {

// Build indices of the three scenes.
enum SceneIndex : int { kLoadingScene = 0, kHomeScene = 1, kRunScene = 2 };

// Registers the builders of the loading, home and run scenes.
void RegisterScenes();

} // namespace horde
