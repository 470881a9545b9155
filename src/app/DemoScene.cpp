#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {
namespace {

// Circles the origin so the trail and the follow camera have something to do.
class DemoOrbit : public Component {
public:
    float radius = 2.5f, speed = 1.2f;
    void Update() override {
        float a = Time::time() * speed;
        transform().SetPosition({std::cos(a) * radius, std::sin(a) * radius * 0.6f});
    }
};

// Screen-space UI drawn each frame: panel, buttons, bar, stars and text.
class DemoHud : public Component {
public:
    void LateUpdate() override {
        Renderer* r = Renderer::Current();
        if (!r) return;
        float W = float(r->OutputWidth()), H = float(r->OutputHeight());
        float s = std::min(W, H) / 720.0f;   // scale with the shorter side
        ScreenRect panel{16 * s, H - 236 * s, 470 * s, 220 * s};
        r->DrawScreenNineSlice(r->FindSprite("ui_panel"), panel, Color::White(), s);
        TextStyle title;
        title.size = int(28 * s);
        title.bold = true;
        r->DrawScreenText("Tiếng Việt: Bắt đầu, Cài đặt", {panel.x + 20 * s, panel.y + 16 * s}, title);
        const char* names[] = {"ui_button", "ui_button_pressed", "ui_button_disabled"};
        const char* labels[] = {"Chơi", "Người chơi", "Off"};
        for (int i = 0; i < 3; ++i) {
            ScreenRect b{panel.x + (20 + float(i) * 135) * s, panel.y + 64 * s, 125 * s, 56 * s};
            r->DrawScreenNineSlice(r->FindSprite(names[i]), b, Color::White(), s * 0.8f);
            TextStyle st;
            st.size = int(20 * s);
            st.bold = true;
            st.align = TextAlign::Center;
            st.valign = TextVAlign::Middle;
            if (i == 2) st.color = {0.8f, 0.8f, 0.8f, 1};
            r->DrawScreenText(labels[i], {b.x + b.width / 2, b.y + b.height / 2 + (i == 1 ? 2 * s : 0)}, st);
        }
        ScreenRect bar{panel.x + 20 * s, panel.y + 138 * s, 250 * s, 22 * s};
        r->DrawScreenNineSlice(r->FindSprite("bar_bg"), bar, Color::White(), s);
        float hp = 0.5f + 0.4f * std::sin(Time::time() * 1.5f);
        r->DrawScreenNineSlice(r->FindSprite("bar_fill"), bar, {0.35f, 0.85f, 0.35f, 1}, s, hp);
        for (int i = 0; i < 3; ++i)
            r->DrawScreenSprite(r->FindSprite(i < 2 ? "star_filled" : "star_empty"),
                                {panel.x + (290 + float(i) * 44) * s, panel.y + 128 * s, 40 * s, 40 * s});
        TextStyle small;
        small.size = int(16 * s);
        small.color = {0.85f, 0.9f, 1, 1};
        r->DrawScreenText("HP " + std::to_string(int(hp * 100)) + "%  ·  English & tiếng Việt", {bar.x, bar.y + 34 * s}, small);
        // Joystick, bottom right.
        float js = 170 * s;
        ScreenRect base{W - js - 24 * s, H - js - 24 * s, js, js};
        r->DrawScreenSprite(r->FindSprite("joystick_base"), base);
        float k = js * 0.5f;
        r->DrawScreenSprite(r->FindSprite("joystick_knob"),
                            {base.x + js / 2 - k / 2 + 22 * s, base.y + js / 2 - k / 2 - 14 * s, k, k});
    }
};

GameObject* MakeSprite(const char* name, const char* sprite, const char* layer, Vector2 at, int order = 0) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<SpriteRenderer>(sprite, layer, order);
    return go;
}

void Shadow(Vector2 at, float width) {
    auto* go = MakeSprite("Shadow", "shadow", "Shadow", {at.x, at.y - 0.38f * width});
    go->transform().SetLocalScale({width * 1.1f, width * 0.45f});
}

} // namespace

void BuildDemoScene() {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetOrthographicSize(5);

    // Ground: a loose grid of darker tufts on the grass colour.
    for (int y = -6; y <= 6; ++y)
        for (int x = -10; x <= 10; ++x) {
            if ((x * 7 + y * 13) % 5 != 0) continue;
            auto* tuft = MakeSprite("Tuft", "ground_tuft", "Ground", {float(x) * 1.3f + float(y % 2) * 0.6f, float(y) * 1.1f});
            tuft->transform().SetLocalRotation(float((x * 37 + y * 11) % 360));
        }

    // Hero in the middle, a crowd of enemies, pickups.
    Shadow({0, 0}, 1.0f);
    auto* hero = MakeSprite("Hero", "hero", "Player", {0, 0});
    auto* follow = camObject->AddComponent<FollowCamera>();
    follow->SetTarget(hero);
    follow->SetDeadZone(Rect{-1.5f, -1.0f, 3.0f, 2.0f});

    const char* foes[] = {"enemy_blob", "enemy_brute", "enemy_runner"};
    for (int i = 0; i < 14; ++i) {
        float a = float(i) * 2.399f, d = 2.2f + float(i % 5) * 0.55f;
        Vector2 p{std::cos(a) * d * 1.4f, std::sin(a) * d * 0.8f};
        Shadow(p, 0.9f);
        auto* e = MakeSprite("Enemy", foes[i % 3], "Enemies", p, int(-p.y * 10));
        auto* sr = e->GetComponent<SpriteRenderer>();
        sr->SetFlipX(p.x > 0);
        if (i == 3) sr->SetFloat("_FlashAmount", 0.8f);   // one mid hit flash
    }
    for (int i = 0; i < 9; ++i) {
        float a = float(i) * 0.9f + 0.4f;
        MakeSprite("Gem", i % 3 ? "gem_xp" : "coin", "Pickups", {std::cos(a) * 1.4f, std::sin(a) * 1.1f - 0.3f});
    }

    // A health bar over the hero: clip shows how full it is.
    auto* barBg = MakeSprite("HeroBarBg", "bar_bg", "UI", {0, 0.75f});
    barBg->GetComponent<SpriteRenderer>()->SetSize({1.0f, 0.16f});
    barBg->GetComponent<SpriteRenderer>()->SetDrawMode(SpriteDrawMode::Sliced);
    auto* bar = MakeSprite("HeroBar", "bar_fill", "UI", {0, 0.75f}, 1);
    auto* barSr = bar->GetComponent<SpriteRenderer>();
    barSr->SetSize({1.0f, 0.16f});
    barSr->SetDrawMode(SpriteDrawMode::Sliced);
    barSr->SetColor({0.95f, 0.3f, 0.3f, 1});
    // The clip keeps the left 70%: the bar empties from the right.
    barSr->SetFloat("_ClipRight", 0.7f);

    // Effects: an orbiting spark with a trail, a fountain of particles, damage numbers.
    auto* spark = GameObject::Create("Spark");
    spark->AddComponent<DemoOrbit>();
    spark->AddComponent<SpriteRenderer>("bullet", "Effects", 2);
    auto* trail = spark->AddComponent<TrailRenderer>();
    trail->time = 0.45f;
    trail->startWidth = 0.22f;
    trail->colorGradient = Gradient{{0, {1, 0.9f, 0.4f, 0.9f}}, {1, {1, 0.4f, 0.1f, 0}}};

    auto* fountain = GameObject::Create("Fountain");
    fountain->transform().SetPosition({-3.2f, -1.8f});
    auto* ps = fountain->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.shape = EmitShape::Cone;
    s.coneAngle = 40;
    s.rateOverTime = 40;
    s.startSpeedMin = 2;
    s.startSpeedMax = 3.5f;
    s.startLifetimeMin = 0.6f;
    s.startLifetimeMax = 1.0f;
    s.startSizeMin = 0.12f;
    s.startSizeMax = 0.22f;
    s.gravityModifier = 0.35f;
    s.sizeOverLifetime = Curve::Linear(1, 0.3f);
    s.colorOverLifetime = Gradient{{0, {0.6f, 0.9f, 1, 1}}, {0.6f, {0.3f, 0.6f, 1, 0.8f}}, {1, {0.2f, 0.3f, 1, 0}}};
    s.blend = BlendMode::Additive;

    const char* numbers[] = {"12", "37", "CRIT 98"};
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Damage");
        go->transform().SetPosition({1.6f + float(i) * 0.9f, 1.3f + float(i % 2) * 0.4f});
        auto* t = go->AddComponent<TextRenderer>();
        t->SetText(numbers[i]);
        t->SetLineHeight(i == 2 ? 0.5f : 0.38f);
        t->SetColor(i == 2 ? Color{1, 0.85f, 0.2f, 1} : Color{1, 1, 1, 1});
    }
    GameObject::Create("Hud")->AddComponent<DemoHud>();
}

} // namespace horde
