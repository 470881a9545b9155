#pragma once
// The engine's demo scene (--demo): a few of everything the platform layers
// draw, to look at after a change. Other modules add their pieces here.
namespace horde {
// Builds the demo's objects into the active scene.
void BuildDemoScene();
} // namespace horde
