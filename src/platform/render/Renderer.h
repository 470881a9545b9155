#pragma once
// The renderer: gathers what every renderer component submits, culls it
// against the camera, sorts by sorting layer, order in layer and atlas, and
// draws each run of one texture with a single SDL_RenderGeometry call. Screen-
// space draws (UI, the developer overlay) come after the world, in call order.
//
// Two backends: SDL (a window, or any SDL_Renderer such as a software one on a
// surface) and null for headless runs, which runs the same submit, cull, sort
// and batch steps without touching SDL video.
//
//     Renderer::Install(engine, headless);   // sets the engine's render hook
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace horde {

class Engine;
class Renderer;

// One sprite to draw in the world.
struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Vector2 position;
    float rotation = 0; // degrees, counter-clockwise
    Vector2 scale{1, 1};
    Vector2 size{-1, -1}; // world units; negative: the sprite's own size (pixels / pixels-per-unit)
    bool sliced = false;  // 9-slice with the sprite's border, corners kept at their pixel size
    Color color = Color::White();
    bool flipX = false, flipY = false;
    float clipRight = 1;   // keep the left part only, 0..1 of the width
    float fillAmount = 1;  // keep the bottom part only, 0..1 of the height
    float flashAmount = 0; // blend toward white, 0..1
    int layer = 2;         // sorting layer index (SortingLayers)
    int order = 0;
    BlendMode blend = BlendMode::Alpha;
};

// A vertex of free world geometry (trails): world position, colour, UV.
struct WorldVertex {
    Vector2 position;
    Color color = Color::White();
    float u = 0, v = 0;
};

// A vertex of free screen geometry (radial fills): window pixels (y down), colour,
// and UV across the sprite's own image, 0..1 from its top-left corner.
struct ScreenVertex {
    Vector2 position;
    Color color = Color::White();
    float u = 0, v = 0;
};

// What a frame cost; read by the overlay, the bench and tests.
struct RenderStats {
    int submitted = 0; // draw items handed in (sprites, texts, strips)
    int culled = 0;    // of those, left out as off-screen
    int batches = 0;   // SDL_RenderGeometry calls (counted the same by the null backend)
    int vertices = 0;
    int textMisses = 0; // strings rendered into new textures this frame
    int refitted = 0;   // draw items cut at the target's edge or split into smaller triangles for SDL
};

// What FitTrianglesToTarget fits geometry to: the target in pixels and the size
// of the texture the triangles sample (0: untextured).
struct TriangleTarget {
    float width = 0, height = 0;
    int textureWidth = 0, textureHeight = 0;
    bool snapToPixels = false; // corners on whole pixels, as SDL's software renderer draws them
};

// Appends to `outVertices`/`outIndices` the triangles of `vertices`/`indices` in
// a form SDL's software renderer draws safely: the part inside 0..width x
// 0..height only (triangles crossing an edge are cut there, texture coordinates
// and colours following the cut; those wholly outside are left out), and no
// triangle so big for its texture that the rasteriser's 32-bit arithmetic
// overflows (everything is then cut along one grid of cells small enough).
// Untextured (texture size 0), nothing is split. Appended indices point into
// `outVertices`; triangles with an index out of range are skipped.
void FitTrianglesToTarget(std::span<const RenderVertex> vertices, std::span<const int> indices,
                          const TriangleTarget& target, std::vector<RenderVertex>& outVertices,
                          std::vector<int>& outIndices);

// Base of every component that draws: it is listed while enabled and asked to
// submit its geometry once per rendered frame. Subclasses that override
// OnEnable/OnDisable call these first.
class Renderable : public Component {
public:
    ~Renderable() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Submit(Renderer& renderer, const CameraView& view) = 0;

    // Sorting: named layer (see SortingLayers) and order within it.
    void SetSortingLayer(std::string_view name) { m_layer = SortingLayers::IndexOrDefault(name); }
    std::string_view sortingLayerName() const { return SortingLayers::NameOf(m_layer); }
    int sortingLayer() const { return m_layer; }
    void SetSortingOrder(int order) { m_order = order; }
    int sortingOrder() const { return m_order; }

    // Opacity groups: every renderer of a group is drawn at the group's opacity
    // times its own colour, so a whole family of effects (the hero's skills) can
    // be faded by one setting without touching each effect's own fades.
    enum class OpacityGroup : uint8_t { None, SkillEffects, Count };
    OpacityGroup opacityGroup() const { return m_opacityGroup; }
    void SetOpacityGroup(OpacityGroup group) { m_opacityGroup = group; }
    // 0..1; None is always 1.
    static void SetGroupOpacity(OpacityGroup group, float opacity);
    static float GroupOpacity(OpacityGroup group);

protected:
    int m_layer = 2;
    int m_order = 0;
    OpacityGroup m_opacityGroup = OpacityGroup::None;

private:
    friend class Renderer;
    int m_listIndex = -1;
};

struct RendererOptions {
    std::filesystem::path assetsDir; // empty: next to the data folder, else the source tree's
    std::filesystem::path dataDir;   // empty: the source tree's data/
    bool loadSprites = true;
    int nullWidth = 1280, nullHeight = 720; // output size the null backend pretends to have
    // The null backend skips building the frame (submit, sort, batch) and only
    // drops what was queued: headless runs want speed, not draw statistics.
    bool skipNullFrames = false;
};

class Renderer {
public:
    // Creates the global renderer (SDL on the open window, null when headless or
    // without a window), loads the sprites and sets the engine's render hook.
    static Renderer& Install(Engine& engine, bool headless, RendererOptions options = {});
    static void Uninstall(Engine& engine);
    static Renderer* Current();

    // sdl == nullptr: the null backend.
    explicit Renderer(SDL_Renderer* sdl, RendererOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsNull() const { return m_sdl == nullptr; }
    // The world's sprites are left out of the frames drawn meanwhile (the UI still draws).
    void SetWorldHidden(bool hidden) { m_worldHidden = hidden; }
    SDL_Renderer* Native() const { return m_sdl; }
    SpriteLibrary& Sprites() { return m_sprites; }
    const Sprite* FindSprite(std::string_view name) const { return m_sprites.Find(name); }
    TextCache* Text() { return m_text.get(); } // null for the null backend

    int OutputWidth() const;
    int OutputHeight() const;

    // [SECTION] The frame
    // Clears with the main camera's background, draws every listed renderer,
    // then the screen-space draws and the overlay. Does not present.
    void RenderFrame();
    // RenderFrame, the screenshot when its time has come, then present: the engine hook.
    void FrameHook();
    const RenderStats& LastFrameStats() const { return m_lastStats; }
    CameraView CurrentView() const; // the main camera's view, or the default one

    // [SECTION] World-space submission (from Renderable::Submit, or any time before the frame)
    void DrawSprite(const SpriteDraw& draw);
    void DrawWorldText(std::string_view text, Vector2 position, float lineHeight, const TextStyle& style, int layer,
                       int order, float alpha = 1);
    // Triangles in world space with the texture of `sprite` (UVs in the atlas page).
    void DrawWorldTriangles(const Sprite* sprite, std::span<const WorldVertex> vertices, std::span<const int> indices,
                            int layer, int order, BlendMode blend = BlendMode::Alpha);

    // [SECTION] Screen-space submission: pixels, top-left origin, drawn after the world in call order
    void DrawScreenSprite(const Sprite* sprite, ScreenRect rect, Color color = Color::White(), float clipRight = 1);
    void DrawScreenNineSlice(const Sprite* sprite, ScreenRect rect, Color color = Color::White(), float borderScale = 1,
                             float clipRight = 1);
    void DrawScreenRect(ScreenRect rect, Color color);
    // Triangles in window pixels with the texture of `sprite` (null: plain colour). UVs are
    // over the sprite's image and are mapped into its atlas page here.
    void DrawScreenGeometry(const Sprite* sprite, std::span<const ScreenVertex> vertices, std::span<const int> indices,
                            BlendMode blend = BlendMode::Alpha);
    // `at` is the anchor the style's alignment refers to (top-left for Left/Top).
    // Returns the drawn size in pixels.
    Vector2 DrawScreenText(std::string_view text, Vector2 at, const TextStyle& style);
    Vector2 MeasureText(std::string_view text, const TextStyle& style);

    // [SECTION] Screenshots and read-back
    // At atSeconds of game time, or of unscaled time (which runs on while play is paused) when `unscaled`.
    void ScheduleScreenshot(std::string file, double atSeconds, bool unscaled = false);
    bool ScreenshotDone() const { return m_screenshotDone; }
    // The current target as ARGB8888 pixels, rows top to bottom. False for the null backend.
    bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) const;

private:
    friend class Renderable;
    struct Item;
    void Register(Renderable* r);
    void Unregister(Renderable* r);
    void PushItem(SDL_Texture* texture, int pass, int layer, int order, BlendMode blend, uint32_t firstVertex,
                  uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount);
    // Emits an axis-free grid of quads (1x1 simple or 3x3 sliced) through a local-to-screen mapping.
    template <class Map>
    bool EmitSprite(const Sprite& s, SDL_Texture* tex, bool silhouette, float w, float h, float ox, float oy,
                    bool sliced, float borderScale, float clipRight, float fillAmount, bool flipX, bool flipY, Color8 c,
                    Map&& toScreen, int pass, int layer, int order, BlendMode blend);
    void EnsureView(); // the view world draws use until the next frame starts
    bool Visible(float minX, float minY, float maxX, float maxY) const;
    void FlushItems();
    void DrawOverlay();

    SDL_Renderer* m_sdl = nullptr;
    bool m_worldHidden = false;
    RendererOptions m_options;
    SpriteLibrary m_sprites;
    std::unique_ptr<TextCache> m_text;
    std::vector<Renderable*> m_renderables;

    std::vector<RenderVertex> m_vertices;
    bool m_reportedBadGeometry = false;
    bool m_softwareRaster = false; // SDL's software renderer: geometry is fitted to what it draws safely
    bool GeometryIsSane(RenderVertex* v, uint32_t count);
    std::vector<int> m_indices;
    std::vector<Item> m_items;
    std::vector<uint32_t> m_sortIndex;
    std::vector<RenderVertex> m_batchVertices;
    std::vector<int> m_batchIndices;
    uint32_t m_screenSeq = 0;
    float m_submitAlpha = 1; // the opacity group's of the renderer submitting now
    int m_viewW = 1280, m_viewH = 720;
    CameraView m_view;
    bool m_viewFresh = false;
    RenderStats m_stats, m_lastStats;

    std::string m_screenshotFile;
    double m_screenshotAt = 0;
    bool m_screenshotUnscaled = false;
    bool m_screenshotDone = false;
    double m_lastFrameClock = 0;
    double m_lastFixedTime = 0;
};

} // namespace horde
