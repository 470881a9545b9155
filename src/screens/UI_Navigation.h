#pragma once
// The HUD's off-screen pointers towards the first listed minion cage and the
// first listed golden chest. A target inside the camera's view hides its
// pointer; one outside shows it at the target's screen point, held back from
// the edges, turned along the line between the target and the hero.
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Widgets.h"
#include "screens/Base_UI.h"

namespace horde {

class GameObject;
class GoldenChestItem;
class PlayerBase;
namespace ui {
class RectTransform;
}

// An arrow image that turns with its object's rotation (degrees, counter-clockwise).
// Its sprite points up; it is drawn turned so that its tip faces away from the
// object's up direction, i.e. along -up.
class UI_Arrow : public ui::Image {
public:
    void Draw(const ui::DrawContext& ctx) override;
};

class UI_Navigation : public Base_UI {
public:
    // [SECTION] Targets, in the order they appeared
    std::vector<Handle<GameObject>> minionCages;
    std::vector<Handle<GoldenChestItem>> goldenChests;

    // [SECTION] Pointers: each arrow sits inside a holder that is moved and shown or hidden
    ui::RectTransform* minionArrow = nullptr;
    ui::RectTransform* goldenChestArrow = nullptr;
    Vector2 topRightPosition, botLeftPosition; // the screen's world corners, refreshed at each test
    Vector2 tmpPosition;
    Handle<PlayerBase> player; // the run's hero when none

    // Canvas-unit margins: cage pointer 120 from the sides and bottom, 420
    // from the top; chest pointer 100 and 400.
    float cageMargin = 120, cageTopMargin = 420;
    float chestMargin = 100, chestTopMargin = 400;

    // CageController's OnSpawnCage and OnDestroyCage call these.
    void AddCage(GameObject* cage);
    void RemoveCage(GameObject* cage);
    void AddChest(GoldenChestItem* chest);
    void RemoveChest(GoldenChestItem* chest);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Places or hides one pointer for the target; true when it is shown.
    bool Point(ui::RectTransform* arrow, GameObject* target, float margin, float topMargin);

    std::vector<Subscription> m_subs;
};

} // namespace horde
