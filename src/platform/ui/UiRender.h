#pragma once
// Draws every enabled canvas through the renderer's screen-space calls: canvases
// in sort order, each in hierarchy order, so later siblings land on top.
namespace horde {
class Engine;
class Renderer;
} // namespace horde

namespace horde::ui {

class Canvas;

class UiRender {
public:
    // Wraps the engine's render hook so the UI is handed to the renderer just
    // before it draws the frame. Call after Renderer::Install.
    static void Install(Engine& engine);
    static void DrawAll(Renderer& renderer);
    // Only this canvas is drawn until called with null (a progress shown over a
    // scene playing too fast to be worth drawing).
    static void DrawOnly(const Canvas* canvas);
};

} // namespace horde::ui
