// Off-screen pointers to cages and golden chests.
#include "screens/UI_Navigation.h"

#include <algorithm>
#include <cmath>

#include "hero/PlayerBase.h"
#include "pickups/Pickups.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "run/GameplayManager.h"
#include "skills/SpawnMinion.h" // minions: the cages

namespace horde {

// [SECTION] UI_Arrow

void UI_Arrow::Draw(const ui::DrawContext& ctx) {
    // Nothing is drawn without a renderer or a sprite, and the alpha test below drops an arrow
    // that has fully faded before any geometry is built.
    if (!ctx.renderer || !sprite()) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = rect().ScreenRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Up is the object's rotation; the tip faces the other way.
    float rad = (transform().rotation() + 180) * kPi / 180;
    // The extra half turn above makes the tip point opposite to the up direction. At rotation 0
    // the angle is 180 degrees, so the corner at (-hw, hh) lands at (hw, -hh) and the upward
    // sprite is drawn pointing down.
    float cs = std::cos(rad), sn = std::sin(rad);
    float hw = r.width / 2, hh = r.height / 2;
    // Corners in y-up local space, then turned and flipped into y-down pixels.
    const Vector2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ScreenVertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 p{local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs};
        v[i] = {{centre.x + p.x, centre.y - p.y}, c, uv[i][0], uv[i][1]};
    }
    // Two triangles share the diagonal from corner 0 to corner 2, so the order of the corners in
    // local and uv must stay matched.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer->DrawScreenGeometry(sprite(), v, idx);
}

// [SECTION] Targets

void UI_Navigation::AddCage(GameObject* cage) {
    if (cage) minionCages.push_back(Handle<GameObject>(cage));
}
void UI_Navigation::RemoveCage(GameObject* cage) {
    // Handles whose object is already gone are dropped along with the named cage, and so is each
    // repeat of it, since AddCage does not check for duplicates.
    std::erase_if(minionCages, [cage](const Handle<GameObject>& h) { return !h || h.Get() == cage; });
}
void UI_Navigation::AddChest(GoldenChestItem* chest) {
    if (chest) goldenChests.push_back(Handle<GoldenChestItem>(chest));
}
void UI_Navigation::RemoveChest(GoldenChestItem* chest) {
    std::erase_if(goldenChests, [chest](const Handle<GoldenChestItem>& h) { return !h || h.Get() == chest; });
}

void UI_Navigation::Awake() {
    // A second Awake would otherwise subscribe again and list each new cage and chest twice.
    if (!m_subs.empty()) return;
    m_subs.push_back(GoldenChestItem::OnSpawnChest.Subscribe([this](GoldenChestItem* c) { AddChest(c); }));
    m_subs.push_back(GoldenChestItem::OnDestroyChest.Subscribe([this](GoldenChestItem* c) { RemoveChest(c); }));
    m_subs.push_back(CageController::OnSpawnCage.Subscribe([this](GameObject* c) { AddCage(c); }));
    m_subs.push_back(CageController::OnDestroyCage.Subscribe([this](GameObject* c) { RemoveCage(c); }));
}

// The handlers capture this, so the subscriptions must not outlast the object.
void UI_Navigation::OnDestroy() { m_subs.clear(); }

// [SECTION] Pointing

bool UI_Navigation::Point(ui::RectTransform* arrow, GameObject* target, float margin, float topMargin) {
    if (!arrow) return false;
    Camera* camera = Camera::main();
    // A missing target or camera hides the pointer, which is how LateUpdate clears it once a list
    // is empty.
    if (!target || !camera) {
        arrow->gameObject().SetActive(false);
        return false;
    }
    Rect view = camera->VisibleWorldRect();
    botLeftPosition = view.Min();
    topRightPosition = view.Max();
    Vector2 at = target->transform().position();
    // The comparisons are strict, so a target exactly on the view's edge counts as inside and gets
    // no pointer.
    bool outside =
        at.x < botLeftPosition.x || at.x > topRightPosition.x || at.y > topRightPosition.y || at.y < botLeftPosition.y;
    if (!outside) {
        arrow->gameObject().SetActive(false);
        return false;
    }
    arrow->gameObject().SetActive(true);
    // Screen pixels (y down) into canvas units (y up from the bottom-left).
    ui::Canvas* canvas = arrow->canvas();
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    Vector2 size = canvas ? canvas->Size() : ui::Canvas::ScreenSize();
    Vector2 screen = camera->WorldToScreenPoint(at);
    // Divides by the canvas scale and flips y. With 1920 pixels of height and a scale of 1.5, a
    // target at screen (540, 2100) becomes (360, -120), and the clamp below then lifts y to the
    // bottom margin.
    tmpPosition = {screen.x / scale, (float(camera->pixelHeight()) - screen.y) / scale};
    // The inner max keeps the upper bound from falling under the lower one on a small canvas,
    // which std::clamp does not allow. A width of 200 with a margin of 120 gives 120 for both
    // bounds.
    tmpPosition.x = std::clamp(tmpPosition.x, margin, std::max(margin, size.x - margin));
    tmpPosition.y = std::clamp(tmpPosition.y, margin, std::max(margin, size.y - topMargin));
    arrow->SetAnchors({0, 0}, {0, 0});
    arrow->SetAnchoredPosition(tmpPosition);

    PlayerBase* hero = player ? player.Get() : PlayerBase::Current();
    if (hero) {
        Vector2 up = hero->transform().position() - at;
        // Turns the holder's up towards the hero, and UI_Arrow::Draw adds the half turn that aims
        // the tip at the target. With the target 10 units right of the hero, up is (-10, 0), atan2
        // gives 180 and the rotation is 90. When both share one position there is no direction, so
        // the last rotation stays.
        if (up.x != 0 || up.y != 0) arrow->transform().SetLocalRotation(std::atan2(up.y, up.x) * 180 / kPi - 90);
    }
    return true;
}

void UI_Navigation::LateUpdate() {
    // Dead handles go first so that front() below is a live target; when the front one disappears,
    // the next in the list takes over the pointer.
    std::erase_if(minionCages, [](const Handle<GameObject>& h) { return !h; });
    std::erase_if(goldenChests, [](const Handle<GoldenChestItem>& h) { return !h; });
    Point(minionArrow, minionCages.empty() ? nullptr : minionCages.front().Get(), cageMargin, cageTopMargin);
    GoldenChestItem* chest = goldenChests.empty() ? nullptr : goldenChests.front().Get();
    Point(goldenChestArrow, chest ? &chest->gameObject() : nullptr, chestMargin, chestTopMargin);
}

} // namespace horde
