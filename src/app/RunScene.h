#pragma once
namespace horde {
// The persistent managers every scene relies on (the profile facade, the
// global canvas, the sound player); made once, whichever scene comes first.
void EnsurePersistentObjects();
// The run scene: camera, hero, pools, HUD with its screens and clock, and the run manager.
void BuildRunScene();
} // namespace horde
