#pragma once
// The demo scene's UI: a header (title, stick read-out, a line in English and
// one in Vietnamese), a pause button that opens a small settings screen, a
// panel with every widget (slider, dropdown, buttons in their normal, pressed
// and disabled looks, a button that shows and hides a panel, images filled
// horizontally and radially, a fading image and a fading canvas group), an
// XP-style bar and the floating stick. Landscape windows get the header and
// panel in a column on the left; portrait ones the header on top and the panel
// at the bottom.
namespace horde {

namespace ui {
class RectTransform;
}

// Builds the HUD; returns the empty rect it leaves free for the world (the
// demo's camera fits its stage into it), re-anchored whenever the window turns.
ui::RectTransform* BuildDemoWidgets();

} // namespace horde
