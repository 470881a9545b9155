#pragma once
namespace horde {
// The demo scene's UI: a HUD canvas with a label, a pause button that opens a
// small settings panel (slider, dropdown, close button), a filling bar and the
// floating stick. Call it from the demo scene's builder.
void BuildDemoWidgets();
} // namespace horde
