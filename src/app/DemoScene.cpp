#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DemoWidgets.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Time.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PoseApplier.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace horde {
namespace {

// [SECTION] The stage
// Everything in the world sits in this rect (world units, y up); the camera
// fits it into whatever part of the window the HUD leaves free.
constexpr Rect kStage{-5.5f, -4.0f, 11.0f, 8.0f};
constexpr float kLabelHeight = 0.3f;
constexpr float kFigureRow = -2.3f;

// Sizes and places the camera so the stage fills the HUD's free rect, centred in it.
class DemoStage : public Component {
public:
    Handle<ui::RectTransform> area;

    void LateUpdate() override {
        auto* cam = GetComponent<Camera>();
        ui::RectTransform* free = area.Get();
        if (!cam || !free) return;
        float W = float(cam->pixelWidth()), H = float(cam->pixelHeight());
        Rect r = free->ScreenRect();
        if (W <= 0 || H <= 0 || r.width <= 1 || r.height <= 1) return;
        float ppu = std::min(r.width / kStage.width, r.height / kStage.height);
        cam->SetOrthographicSize(H / (2 * ppu));
        Vector2 stageCentre{kStage.x + kStage.width / 2, kStage.y + kStage.height / 2};
        // The stage centre lands on the free rect's centre (screen y runs down).
        float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        transform().SetPosition({stageCentre.x + (W / 2 - cx) / ppu, stageCentre.y + (cy - H / 2) / ppu});
    }
};

// [SECTION] Figures

GameObject* MakeSprite(const char* name, const char* sprite, const char* layer, Vector2 at, int order = 0,
                       Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    if (parent)
        go->transform().SetLocalPosition(at);
    else
        go->transform().SetPosition(at);
    go->AddComponent<SpriteRenderer>(sprite, layer, order);
    return go;
}

TextRenderer* MakeLabel(std::string text, Vector2 at, float height = kLabelHeight, Color color = {0.92f, 0.95f, 1, 1}) {
    auto* go = GameObject::Create("Label");
    go->transform().SetPosition(at);
    auto* t = go->AddComponent<TextRenderer>();
    t->SetText(std::move(text));
    t->SetLineHeight(height);
    t->SetColor(color);
    t->style().outline = 2;
    return t;
}

// Two lines under a figure: what it shows, and what it is doing (returned, to be updated).
TextRenderer* FigureLabels(const char* title, std::string detail, float x) {
    MakeLabel(title, {x, kFigureRow - 0.92f});
    return MakeLabel(std::move(detail), {x, kFigureRow - 1.27f}, 0.26f, {1.0f, 0.86f, 0.45f, 1});
}

// A figure: the object moves, a "Body" child carries the sprite the pose is
// put on, a shadow stays on the ground under it.
struct DemoFigure {
    GameObject* root;
    SpriteRenderer* body;
    SkeletonAnimation* skeleton;
    PoseApplier* applier;
};

DemoFigure MakeFigure(const char* name, const char* sprite, const char* layer, Vector2 at, const char* figure) {
    auto* root = GameObject::Create(name);
    root->transform().SetPosition(at);
    auto* shadow = MakeSprite("Shadow", "shadow", "Shadow", {0, -0.42f}, 0, &root->transform());
    shadow->transform().SetLocalScale({1.1f, 0.45f});
    auto* body = MakeSprite("Body", sprite, layer, {0, 0}, 0, &root->transform());
    auto* skel = root->AddComponent<SkeletonAnimation>(AnimationLibrary::FindFigure(figure));
    auto* sr = body->GetComponent<SpriteRenderer>();
    auto* applier = root->AddComponent<PoseApplier>(sr); // after the skeleton: this frame's pose
    return {root, sr, skel, applier};
}

// The hero: walks by the stick (pointer, WASD / arrows or a pad: all raise the
// same Joystick events), runs while moving, and stays on the stage.
class DemoHero : public Component {
public:
    float speed = 3.5f;

    void Start() override {
        m_skeleton = GetComponent<SkeletonAnimation>();
        m_subs.push_back(Joystick::OnJoystickMove.Subscribe([this](Vector2 axis) { m_axis = axis; }));
        m_subs.push_back(Joystick::OnJoystickEnd.Subscribe([this] { m_axis = {}; }));
        if (m_skeleton) m_skeleton->SetAnimation(0, "idle", true);
    }

    void Update() override {
        bool moving = m_axis.x != 0 || m_axis.y != 0;
        if (moving) {
            Vector2 p = transform().position() + m_axis * (speed * Time::deltaTime());
            p.x = std::clamp(p.x, kStage.x + 0.6f, kStage.x + kStage.width - 0.6f);
            p.y = std::clamp(p.y, kStage.y + 0.9f, -0.6f);
            transform().SetPosition(p);
        }
        if (m_skeleton && moving != m_moving) m_skeleton->SetAnimation(0, moving ? "run" : "idle", true);
        m_moving = moving;
    }

private:
    SkeletonAnimation* m_skeleton = nullptr;
    Vector2 m_axis;
    bool m_moving = false;
    std::vector<Subscription> m_subs;
};

// Works an Animator through idle -> run -> attack by its parameters on a timer,
// paces while running, and plays each state it lands in on the figure's skeleton.
class DemoAnimatorDriver : public Component {
public:
    static constexpr double kPeriod = 5.0;
    static constexpr double kRunAt = 1.6, kAttackAt = 3.4;
    TextRenderer* label = nullptr;
    Vector2 home;

    void Start() override {
        m_animator = GetComponent<Animator>();
        m_skeleton = GetComponent<SkeletonAnimation>();
        home = transform().position();
    }

    void Update() override {
        if (!m_animator) return;
        double phase = std::fmod(Time::timeAsDouble(), kPeriod);
        int step = phase < kRunAt ? 0 : phase < kAttackAt ? 1 : 2;
        if (step != m_step) {
            m_step = step;
            m_animator->SetBool("moving", step == 1);
            if (step == 2) m_animator->SetTrigger("attack");
        }
        // Paces while the state is run, so the skeleton leans and turns.
        float x = home.x;
        if (m_animator->IsInState("run")) x += 0.55f * std::sin(float(phase - kRunAt) * 3.4f);
        transform().SetPosition({x, home.y});

        const std::string& state = m_animator->currentStateName();
        if (state != m_shown) {
            m_shown = state;
            if (m_skeleton) m_skeleton->SetAnimation(0, state, state == "idle" || state == "run");
            if (label) label->SetText(state);
        }
    }

private:
    Animator* m_animator = nullptr;
    SkeletonAnimation* m_skeleton = nullptr;
    int m_step = -1;
    std::string m_shown;
};

// Plays a timeline on a skeleton: walking, hurt flashes on a second track, a
// fall (tilt and fade out), then up again.
class DemoSkeletonDriver : public Component {
public:
    static constexpr double kPeriod = 6.0;
    TextRenderer* label = nullptr;

    void Start() override { m_skeleton = GetComponent<SkeletonAnimation>(); }

    void Update() override {
        if (!m_skeleton) return;
        double phase = std::fmod(Time::timeAsDouble(), kPeriod);
        int step = phase < 1.5 ? 0 : phase < 2.9 ? 1 : phase < 4.2 ? 2 : 3;
        if (step == m_step) return;
        m_step = step;
        switch (step) {
        case 0:
            m_skeleton->ClearTracks();
            m_skeleton->SetAnimation(0, "walk", true);
            Say("walk");
            break;
        case 1:
        case 2:
            m_skeleton->SetAnimation(1, "hurt", false);
            Say("walk + hurt");
            break;
        case 3:
            m_skeleton->ClearTrack(1);
            m_skeleton->SetAnimation(0, "die", false);
            Say("die");
            break;
        }
    }

private:
    void Say(const char* what) {
        if (label) label->SetText(what);
    }
    SkeletonAnimation* m_skeleton = nullptr;
    int m_step = -1;
};

// Circles a centre so the trail has something to draw.
class DemoOrbit : public Component {
public:
    Vector2 centre;
    float radius = 1.0f, speed = 2.2f;
    void Update() override {
        float a = Time::time() * speed;
        transform().SetPosition({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius * 0.7f});
    }
};

// [SECTION] Tweens: one cell each, in two rows of four

Vector2 Cell(int row, int col) {
    float w = kStage.width / 4;
    return {kStage.x + w * (float(col) + 0.5f), row == 0 ? 2.9f : 0.8f};
}

// The caption under a cell's sample.
void CellLabel(Vector2 cell, const char* text) { MakeLabel(text, {cell.x, cell.y - 0.82f}); }

// Move: world position, there and back.
void BuildMoveTween(Vector2 c) {
    auto* go = MakeSprite("Tween Move", "gem_xp", "Pickups", {c.x - 0.8f, c.y});
    Tweens::Move(go->transform(), {c.x + 0.8f, c.y}, 1.2f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Move");
}

// Local move: a child sliding across a parent that bobs up and down.
void BuildLocalMoveTween(Vector2 c) {
    auto* carrier = GameObject::Create("Tween Carrier");
    carrier->transform().SetPosition({c.x, c.y - 0.2f});
    Tweens::Move(carrier->transform(), {c.x, c.y + 0.2f}, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    auto* go = MakeSprite("Tween Local Move", "coin", "Pickups", {-0.8f, 0}, 0, &carrier->transform());
    Tweens::LocalMove(go->transform(), {0.8f, 0}, 1.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Local move");
}

// Scale: a pulse.
void BuildScaleTween(Vector2 c) {
    auto* go = MakeSprite("Tween Scale", "enemy_blob", "Enemies", c);
    go->transform().SetLocalScale({0.7f, 0.7f});
    Tweens::Scale(go->transform(), 1.15f, 0.8f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Scale");
}

// Rotate: full turns.
void BuildRotateTween(Vector2 c) {
    auto* go = MakeSprite("Tween Rotate", "star_filled", "Pickups", c);
    Tweens::Rotate(go->transform(), -360, 2.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    CellLabel(c, "Rotate");
}

// Jump: two hops across and back.
void BuildJumpTween(Vector2 c) {
    auto* go = MakeSprite("Tween Jump", "enemy_runner", "Enemies", {c.x - 0.8f, c.y - 0.1f});
    go->transform().SetLocalScale({0.8f, 0.8f});
    Tweens::Jump(go->transform(), {c.x + 0.8f, c.y - 0.1f}, 0.45f, 2, 1.4f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Jump");
}

// Fade of a sprite.
void BuildSpriteFadeTween(Vector2 c) {
    auto* go = MakeSprite("Tween Fade Sprite", "enemy_brute", "Enemies", c);
    go->transform().SetLocalScale({0.85f, 0.85f});
    Tweens::Fade(*go->GetComponent<SpriteRenderer>(), 0.1f, 1.2f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Fade sprite");
}

// Fade of a world text.
void BuildTextFadeTween(Vector2 c) {
    auto* go = GameObject::Create("Tween Fade Text");
    go->transform().SetPosition(c);
    auto* t = go->AddComponent<TextRenderer>();
    t->SetText("CRIT 98");
    t->SetLineHeight(0.5f);
    t->SetColor({1, 0.85f, 0.2f, 1});
    Tweens::Fade(*t, 0.0f, 0.9f).SetEase(Ease::InQuad).SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Fade text");
}

// A value driving a bar: the clip of a bar's fill.
void BuildValueBarTween(Vector2 c) {
    auto* back = MakeSprite("Tween Bar Back", "bar_bg", "Pickups", c);
    auto* backSr = back->GetComponent<SpriteRenderer>();
    backSr->SetSize({1.8f, 0.28f});
    backSr->SetDrawMode(SpriteDrawMode::Sliced);
    auto* bar = MakeSprite("Tween Bar", "bar_fill", "Pickups", c, 1);
    auto* sr = bar->GetComponent<SpriteRenderer>();
    sr->SetSize({1.8f, 0.28f});
    sr->SetDrawMode(SpriteDrawMode::Sliced);
    sr->SetColor({0.95f, 0.3f, 0.3f, 1});
    Tweens::Value(
        0.f, 1.f, 2.0f, [sr](float v) { sr->SetFloat("_ClipRight", v); }, sr)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo);
    CellLabel(c, "Value → bar");
}

void BuildTweens() {
    BuildMoveTween(Cell(0, 0));
    BuildLocalMoveTween(Cell(0, 1));
    BuildScaleTween(Cell(0, 2));
    BuildRotateTween(Cell(0, 3));
    BuildJumpTween(Cell(1, 0));
    BuildSpriteFadeTween(Cell(1, 1));
    BuildTextFadeTween(Cell(1, 2));
    BuildValueBarTween(Cell(1, 3));
}

// [SECTION] Effects

void BuildEffects(Vector2 at) {
    auto* fountain = GameObject::Create("Fountain");
    fountain->transform().SetPosition({at.x, at.y - 0.3f});
    auto* ps = fountain->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.shape = EmitShape::Cone;
    s.coneAngle = 30;
    s.rateOverTime = 40;
    s.startSpeedMin = 1.8f;
    s.startSpeedMax = 3.0f;
    s.startLifetimeMin = 0.5f;
    s.startLifetimeMax = 0.8f;
    s.startSizeMin = 0.12f;
    s.startSizeMax = 0.22f;
    s.gravityModifier = 0.35f;
    s.sizeOverLifetime = Curve::Linear(1, 0.3f);
    s.colorOverLifetime = Gradient{{0, {0.6f, 0.9f, 1, 1}}, {0.6f, {0.3f, 0.6f, 1, 0.8f}}, {1, {0.2f, 0.3f, 1, 0}}};
    s.blend = BlendMode::Additive;

    auto* spark = GameObject::Create("Spark");
    auto* orbit = spark->AddComponent<DemoOrbit>();
    orbit->centre = at;
    orbit->Update(); // on its circle before the trail's first point
    spark->AddComponent<SpriteRenderer>("bullet", "Effects", 2);
    auto* trail = spark->AddComponent<TrailRenderer>();
    trail->time = 0.45f;
    trail->startWidth = 0.22f;
    trail->colorGradient = Gradient{{0, {1, 0.9f, 0.4f, 0.9f}}, {1, {1, 0.4f, 0.1f, 0}}};
    FigureLabels("Particles", "+ trail", at.x);
}

} // namespace

void BuildDemoScene() {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetOrthographicSize(kStage.height / 2);

    // Ground: a loose grid of darker tufts on the grass colour, wider than any view.
    for (int y = -9; y <= 9; ++y)
        for (int x = -16; x <= 16; ++x) {
            if ((x * 7 + y * 13) % 5 != 0) continue;
            auto* tuft =
                MakeSprite("Tuft", "ground_tuft", "Ground", {float(x) * 1.3f + float(y % 2) * 0.6f, float(y) * 1.1f});
            tuft->transform().SetLocalRotation(float((x * 37 + y * 11) % 360));
        }
    // The stage's edge, faintly.
    auto* backdrop =
        MakeSprite("Stage", "ui_panel", "Ground", {kStage.x + kStage.width / 2, kStage.y + kStage.height / 2}, 1);
    auto* backdropSr = backdrop->GetComponent<SpriteRenderer>();
    backdropSr->SetSize({kStage.width + 0.2f, kStage.height + 0.2f});
    backdropSr->SetDrawMode(SpriteDrawMode::Sliced);
    backdropSr->SetColor({0, 0, 0, 0.18f});

    BuildTweens();
    BuildEffects({kStage.x + 1.4f, kFigureRow});

    // The hero, moved by the stick.
    DemoFigure hero = MakeFigure("Hero", "hero", "Player", {-1.4f, kFigureRow}, "hero");
    hero.applier->SetFlipWithFacing(true);
    hero.root->AddComponent<DemoHero>();
    FigureLabels("Joystick", "drag · WASD · pad", -1.4f);

    // A figure worked by an Animator from data/animators/hero.json.
    DemoFigure brute = MakeFigure("Animator Figure", "enemy_brute", "Enemies", {1.5f, kFigureRow}, "hero");
    brute.applier->SetFlipWithFacing(true);
    brute.root->AddComponent<Animator>(AnimationLibrary::Controller("hero"));
    auto* driver = brute.root->AddComponent<DemoAnimatorDriver>();
    driver->label = FigureLabels("Animator", "idle", 1.5f);

    // A figure whose skeleton plays a timeline: flash, tilt and fade reach its sprite.
    DemoFigure blob = MakeFigure("Skeleton Figure", "enemy_blob", "Enemies", {4.1f, kFigureRow}, "zombie");
    auto* timeline = blob.root->AddComponent<DemoSkeletonDriver>();
    timeline->label = FigureLabels("Skeleton", "walk", 4.1f);

    ui::RectTransform* free = BuildDemoWidgets();
    camObject->AddComponent<DemoStage>()->area = free;
}

} // namespace horde
