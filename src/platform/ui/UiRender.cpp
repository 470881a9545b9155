/*
 * Draws canvases by walking their object trees, each object's graphics before its children.
 * Install puts DrawAll ahead of the render hook that was there and still calls that hook
 * afterwards. DrawAll passes each canvas's scale factor down its tree and skips the canvases that
 * DrawOnly has ruled out.
 */
#include "platform/ui/UiRender.h"

#include "platform/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace horde::ui {
namespace {

void DrawTree(GameObject& o, Renderer& r, float scale, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    if (!isRoot && o.GetComponent<Canvas>()) return; // drawn in its own turn
    bool groupsRead = false;
    float alpha = 1;
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // The group is looked up once per object, and only if it has a graphic to draw. At zero
        // alpha just this object's graphics are skipped; its children look up their own.
        if (!groupsRead) {
            alpha = CanvasGroup::For(o).alpha;
            groupsRead = true;
        }
        if (alpha <= 0) break;
        g->Draw({&r, scale, alpha});
    }
    auto children = o.transform().children();
    for (Transform* child : children)
        DrawTree(child->gameObject(), r, scale, false);
}

} // namespace

void UiRender::Install(Engine& engine) {
    auto previous = engine.Hooks().render;
    engine.Hooks().render = [previous] {
        if (Renderer* r = Renderer::Current()) DrawAll(*r);
        if (previous) previous();
    };
}

namespace {
const Canvas* g_only = nullptr;
}

void UiRender::DrawOnly(const Canvas* canvas) { g_only = canvas; }

void UiRender::DrawAll(Renderer& renderer) {
    for (Canvas* c : Canvas::SortedCanvases())
        if (!g_only || c == g_only) DrawTree(c->gameObject(), renderer, c->ScaleFactor(), true);
}

} // namespace horde::ui
