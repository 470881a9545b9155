/*
 * Builds the objects a boss fight needs: ground markers, the death burst and the walled arena,
 * plus the parts that a boss object shares with the others. RegisterBossFrameworkTemplates gives
 * Templates one builder function per name, and each builder returns a complete object.
 * AddBossParts works differently: it fills an object and a boss component that the caller has
 * already made. Objects get their layers through LayerOrDefault, so a missing layer is logged and
 * the object is still built.
 */
#include "app/BossFrameworkTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foes/BossBarrier.h"
#include "foes/DangerMarkers.h"
#include "foes/EnemyFigureRenderer.h"
#include "pickups/DropItem.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

namespace {

// A negative index means the name is unknown. It becomes layer 0, so callers can pass the result
// straight to SetLayer.
int LayerOrDefault(const char* name) {
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) Log::Error(std::string("Boss templates: no physics layer named ") + name);
    return layer < 0 ? 0 : layer;
}

// [SECTION] The markers

// The sprite is 1 unit across, drawn 2 across: at x scale s the circle's radius is s.
constexpr float kMarkerDiameterAtScaleOne = 2;

// The marker class is a template argument because AddComponent needs the type. The three
// DangerArea kinds share one sprite and differ only in this component.
template <class Marker> GameObject* BuildMarker(const char* name, const char* sprite) {
    auto* o = GameObject::Create(name);
    // Flat on the ground, under the foes that walk over it.
    auto* look = o->AddComponent<SpriteRenderer>(sprite, "Shadow", 10);
    // At x scale 3 the sprite is drawn 2 * 3 = 6 units across, so the circle's radius is 3.
    look->SetSize({kMarkerDiameterAtScaleOne, kMarkerDiameterAtScaleOne});
    o->AddComponent<Marker>();
    return o;
}

// [SECTION] The death burst

GameObject* BuildBossDieEffect() {
    auto* o = GameObject::Create("BossDieEffect");
    auto* ps = o->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->settings();
    s.duration = 1.4f;
    s.looping = false;
    // With this off and the rate at zero, nothing appears until the effect is played, and then the
    // bursts supply all the particles.
    s.playOnAwake = false;
    s.rateOverTime = 0;
    // 40 particles at once and 24 more after 0.15 s make 64. The shortest life is 0.5 s, so both
    // groups are alive together, and maxParticles must stay at 64 or above to hold them.
    s.bursts = {{0, 40}, {0.15f, 24}};
    s.startLifetimeMin = 0.5f;
    s.startLifetimeMax = 1.1f;
    s.startSpeedMin = 2.5f;
    s.startSpeedMax = 7.0f;
    s.startSizeMin = 0.2f;
    s.startSizeMax = 0.5f;
    s.startColor = Color{1.0f, 0.55f, 0.2f, 1};
    s.sizeOverLifetime = Curve::Linear(1, 0.1f);
    s.colorOverLifetime = Gradient::TwoColors(Color::White(), Color{1, 0.2f, 0.1f, 0});
    s.shapeRadius = 0.6f;
    s.maxParticles = 80;
    s.blend = BlendMode::Additive;
    // The component keeps a pointer to the particle system on its own object, so the two live and
    // go together.
    o->AddComponent<BossDieEffect>()->effect = ps;
    return o;
}

// [SECTION] The arena

// One wall: a static box on the BossBarrier layer with the fence drawn over it.
void AddWall(GameObject& fences, const char* name, Vector2 centre, Vector2 size, int layer) {
    auto* wall = GameObject::Create(name, &fences.transform());
    wall->SetLayer(layer);
    wall->transform().SetLocalPosition(centre);
    // The collider and the sprite take the same size, so the fence that is seen is the wall that
    // blocks. Change both together.
    wall->AddComponent<BoxCollider2D>(size);
    auto* look = wall->AddComponent<SpriteRenderer>("boss_fence", "Default", 5);
    look->SetDrawMode(SpriteDrawMode::Sliced);
    look->SetSize(size);
}

// Warning marks spaced along one wall's line, from a to b.
void AddWarningRow(GameObject& warnings, Vector2 a, Vector2 b) {
    constexpr float kSpacing = 1.6f;
    float length = Vector2::Distance(a, b);
    // A row 10 long gets floor(10 / 1.6) + 1 = 7 marks. The minimum of 2 keeps the division by
    // marks - 1 below from dividing by zero on a very short row.
    int marks = std::max(2, int(std::floor(length / kSpacing)) + 1);
    for (int i = 0; i < marks; ++i) {
        auto* mark = GameObject::Create("Warning", &warnings.transform());
        // The first mark lands on a and the last on b, so the real gap is length / (marks - 1): 10
        // / 6, about 1.67, in the row of 10.
        mark->transform().SetLocalPosition(Vector2::Lerp(a, b, float(i) / float(marks - 1)));
        mark->AddComponent<SpriteRenderer>("boss_wall_warning", "Effects", 0)->SetSize({0.7f, 0.7f});
    }
}

GameObject* BuildBossBarrier() {
    const BossArenaData& arena = BossTable::Global().arena;
    // The corners lie half the size to either side of the root, so the root's position is the
    // centre of the arena.
    const Vector2 half = arena.size * 0.5f;
    const float t = arena.wallThickness;

    auto* root = GameObject::Create("BossBarrier");
    auto* barrier = root->AddComponent<BossBarrier>();
    auto* topLeft = GameObject::Create("TopLeft", &root->transform());
    topLeft->transform().SetLocalPosition({-half.x, half.y});
    auto* bottomRight = GameObject::Create("BottomRight", &root->transform());
    bottomRight->transform().SetLocalPosition({half.x, -half.y});
    barrier->topLeftTransform = &topLeft->transform();
    barrier->bottomRightTransform = &bottomRight->transform();

    // The walls stand just outside the rectangle of the corners, so its
    // inside is the room the hero has; the corners overlap so nothing slips through.
    const Vector2 tl = topLeft->transform().localPosition();
    const Vector2 br = bottomRight->transform().localPosition();
    const float width = br.x - tl.x, height = tl.y - br.y;
    const float midX = (tl.x + br.x) / 2, midY = (tl.y + br.y) / 2;
    auto* fences = GameObject::Create("Fences", &root->transform());
    int layer = LayerOrDefault("BossBarrier");
    // For an arena of 20 by 12 with t = 1, this wall is 22 wide and centred at y 6.5, so its lower
    // face lies on the corner line at y 6. The side walls are 14 high and cover the same 1 by 1
    // squares at the corners.
    AddWall(*fences, "WallTop", {midX, tl.y + t / 2}, {width + 2 * t, t}, layer);
    AddWall(*fences, "WallBottom", {midX, br.y - t / 2}, {width + 2 * t, t}, layer);
    AddWall(*fences, "WallLeft", {tl.x - t / 2, midY}, {t, height + 2 * t}, layer);
    AddWall(*fences, "WallRight", {br.x + t / 2, midY}, {t, height + 2 * t}, layer);
    barrier->fences = fences;

    auto* warnings = GameObject::Create("Warnings", &root->transform());
    // The four rows run along the corner lines, not the walls' centres, and share their end
    // points, so two marks lie on each corner.
    AddWarningRow(*warnings, {tl.x, tl.y}, {br.x, tl.y});
    AddWarningRow(*warnings, {tl.x, br.y}, {br.x, br.y});
    AddWarningRow(*warnings, {tl.x, tl.y}, {tl.x, br.y});
    AddWarningRow(*warnings, {br.x, tl.y}, {br.x, br.y});
    barrier->warnings = warnings;
    // Until the arena's first frame shows them the other way round.
    fences->SetActive(false);
    return root;
}

} // namespace

// Call this once per object: it adds new components each time, and a second call would also append
// the drops again.
void AddBossParts(GameObject& object, const BossRecord& record, BossBase& boss) {
    object.SetLayer(LayerOrDefault("Enemy"));
    auto* body = object.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    body->SetFixedRotation(true);
    auto* collider = object.AddComponent<CircleCollider2D>(record.radius);
    auto* look = object.AddComponent<EnemyFigureRenderer>();
    look->SetSprites(record.sprite, "shadow");
    look->SetBodySize(record.bodySize);
    // For a body 2 wide and 3 high the shadow is 1.6 by 0.6, and the last argument is 1.26.
    look->SetShadow({record.bodySize.x * 0.8f, record.bodySize.x * 0.3f}, record.bodySize.y * 0.42f);
    for (const std::string& table : record.drops)
        boss.dropItems.push_back(DropItem::AddTo(object, table));
    boss._rigidbody2D = body;
    boss._collider = collider;
    boss.characterMeshRenderer = look;
    // This is a bit mask for filtering, not a layer index such as SetLayer takes.
    boss.playerLayer = LayerMask::GetMask("Hero");
    ApplyBossRecord(record, boss);
}

void RegisterBossFrameworkTemplates() {
    Templates::Register("BossSpawnDanger",
                        [] { return BuildMarker<BossSpawnDanger>("BossSpawnDanger", "danger_spawn"); });
    Templates::Register("DangerArea", [] { return BuildMarker<DangerArea>("DangerArea", "danger_circle"); });
    Templates::Register("DangerArea2", [] { return BuildMarker<DangerArea2>("DangerArea2", "danger_circle"); });
    Templates::Register("DangerArea3", [] { return BuildMarker<DangerArea3>("DangerArea3", "danger_circle"); });
    Templates::Register("BossDieEffect", [] { return BuildBossDieEffect(); });
    // This builder reads the arena record from BossTable when it runs, so the table must be loaded
    // by then.
    Templates::Register("BossBarrier", [] { return BuildBossBarrier(); });
}

} // namespace horde
