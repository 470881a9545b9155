#pragma once
// The hero template, "Hero": the run's one hero with its body, figure, health
// bar, levelling receiver and joystick binding, filled from HeroData.
namespace horde {
// Registers (or replaces) the "Hero" template with Templates.
void RegisterHeroTemplate();
} // namespace horde
