#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DevOverlay.h"
#include "platform/render/Window.h"

namespace horde {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord), "RenderVertex must match SDL_Vertex");

namespace {
Renderer* g_current = nullptr;
std::unique_ptr<Renderer> g_installed;

constexpr int kWorldPass = 0;
constexpr int kScreenPass = 1;
const int kUiLayer = SortingLayers::IndexOf("UI");
} // namespace

struct Renderer::Item {
    SDL_Texture* texture;
    uint32_t seq;
    int order;
    uint8_t pass, layer;
    BlendMode blend;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
};

// [SECTION] Renderable

Renderable::~Renderable() {
    if (m_listIndex >= 0)
        if (Renderer* r = Renderer::Current()) r->Unregister(this);
}

namespace {
float& GroupOpacitySlot(Renderable::OpacityGroup group) {
    static float opacity[size_t(Renderable::OpacityGroup::Count)] = {1, 1};
    return opacity[std::min(size_t(group), size_t(Renderable::OpacityGroup::Count) - 1)];
}
} // namespace

void Renderable::SetGroupOpacity(OpacityGroup group, float opacity) {
    if (group == OpacityGroup::None || group >= OpacityGroup::Count) return;
    GroupOpacitySlot(group) = Clamp01(opacity);
}

float Renderable::GroupOpacity(OpacityGroup group) {
    if (group == OpacityGroup::None || group >= OpacityGroup::Count) return 1;
    return GroupOpacitySlot(group);
}

void Renderable::OnEnable() {
    if (Renderer* r = Renderer::Current()) r->Register(this);
}

void Renderable::OnDisable() {
    if (Renderer* r = Renderer::Current()) r->Unregister(this);
}

void Renderer::Register(Renderable* r) {
    if (r->m_listIndex >= 0) return;
    r->m_listIndex = int(m_renderables.size());
    m_renderables.push_back(r);
}

void Renderer::Unregister(Renderable* r) {
    int i = r->m_listIndex;
    if (i < 0 || i >= int(m_renderables.size()) || m_renderables[size_t(i)] != r) return;
    // Swap-remove: the list is only an index; draw order comes from the sort.
    m_renderables[size_t(i)] = m_renderables.back();
    m_renderables[size_t(i)]->m_listIndex = i;
    m_renderables.pop_back();
    r->m_listIndex = -1;
}

// [SECTION] Set-up

Renderer::Renderer(SDL_Renderer* sdl, RendererOptions options) : m_sdl(sdl), m_options(std::move(options)) {
    if (m_options.dataDir.empty()) m_options.dataDir = HORDE_SOURCE_DATA_DIR;
    if (m_options.assetsDir.empty()) {
        std::error_code ec;
        auto beside = m_options.dataDir.parent_path() / "assets";
        m_options.assetsDir =
            std::filesystem::is_directory(beside, ec) ? beside : std::filesystem::path(HORDE_SOURCE_ASSETS_DIR);
    }
    if (m_sdl) {
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        m_softwareRaster = SDL_GetRendererInfo(m_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        m_viewW = OutputWidth();
        m_viewH = OutputHeight();
    } else {
        m_viewW = m_options.nullWidth;
        m_viewH = m_options.nullHeight;
    }
    // The library must be current while components look sprites up; take over as the current renderer.
    g_current = this;
    if (m_options.loadSprites)
        m_sprites.Load(m_options.assetsDir, m_options.dataDir, m_sdl);
    else
        m_sprites.Build(m_sdl);
    m_text = std::make_unique<TextCache>(m_sdl);
    m_text->SetAssetsDir(m_options.assetsDir);
    m_lastFrameClock = Platform::Now();
}

Renderer::~Renderer() {
    for (Renderable* r : m_renderables)
        r->m_listIndex = -1;
    m_renderables.clear();
    m_text.reset();
    m_sprites.Clear();
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }

Renderer& Renderer::Install(Engine& engine, bool headless, RendererOptions options) {
    Uninstall(engine);
    SDL_Renderer* sdl = headless ? nullptr : Window::Renderer();
    g_installed = std::make_unique<Renderer>(sdl, std::move(options));
    Renderer* r = g_installed.get();
    engine.Hooks().render = [r] { r->FrameHook(); };
    // Components enabled before the renderer existed still get drawn.
    engine.ForEachObject([r](GameObject& o) {
        for (auto& c : o.Components())
            if (auto* rr = dynamic_cast<Renderable*>(c.get()); rr && rr->isActiveAndEnabled()) r->Register(rr);
    });
    return *r;
}

void Renderer::Uninstall(Engine& engine) {
    if (!g_installed) return;
    engine.Hooks().render = {};
    g_installed.reset();
}

int Renderer::OutputWidth() const {
    if (!m_sdl) return m_viewW;
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(m_sdl))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(m_sdl, &w, &h);
    return w;
}

int Renderer::OutputHeight() const {
    if (!m_sdl) return m_viewH;
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(m_sdl))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(m_sdl, &w, &h);
    return h;
}

CameraView Renderer::CurrentView() const {
    CameraView v;
    if (Camera* cam = Camera::main()) v = cam->View();
    v.pixelWidth = std::max(1, OutputWidth());
    v.pixelHeight = std::max(1, OutputHeight());
    return v;
}

// [SECTION] The frame

void Renderer::EnsureView() {
    if (m_viewFresh) return;
    m_viewW = std::max(1, OutputWidth());
    m_viewH = std::max(1, OutputHeight());
    m_view = CurrentView();
    m_viewFresh = true;
}

void Renderer::RenderFrame() {
    if (!m_sdl && m_options.skipNullFrames) {
        m_items.clear();
        m_viewFresh = false;
        return;
    }
    m_viewFresh = false;
    EnsureView();
    Camera* cam = Camera::main();
    uint64_t textMisses = m_text ? m_text->Misses() : 0;

    // World draws made before the frame (outside Submit) are already queued; renderers add theirs now.
    size_t count = m_worldHidden ? 0 : m_renderables.size();
    for (size_t i = 0; i < count && i < m_renderables.size(); ++i) {
        Renderable* r = m_renderables[i];
        if (!r->isActiveAndEnabled()) continue;
        m_submitAlpha = Renderable::GroupOpacity(r->opacityGroup());
        r->Submit(*this, m_view);
    }
    m_submitAlpha = 1;

    double now = Platform::Now();
    DevOverlay::AddFrameTime(now - m_lastFrameClock);
    m_lastFrameClock = now;
    if (DevOverlay::IsVisible()) DrawOverlay();
    m_lastFixedTime = Time::fixedTime();

    if (m_sdl) {
        Color8 bg = ToColor8(cam ? cam->backgroundColor() : Color{0.09f, 0.10f, 0.13f, 1});
        SDL_SetRenderDrawColor(m_sdl, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(m_sdl);
    }
    FlushItems();
    if (m_text) {
        m_stats.textMisses = int(m_text->Misses() - textMisses);
        m_text->EndFrame();
    }
    m_lastStats = m_stats;
    m_stats = {};
    m_viewFresh = false; // the camera moves before the next frame's draws
}

void Renderer::FrameHook() {
    // F3 comes through the input step, so a --script key_down "f3" toggles it as a key press would.
    if (Input::GetKeyDown(KeyCode::F3)) DevOverlay::Toggle();
    RenderFrame();
    if (!m_sdl) return;
    double now = m_screenshotUnscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    if (!m_screenshotFile.empty() && !m_screenshotDone && now + 1e-9 >= m_screenshotAt) {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        bool ok = ReadPixels(px, w, h);
        if (ok) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
            ok = s && IMG_SavePNG(s, m_screenshotFile.c_str()) == 0;
            if (s) SDL_FreeSurface(s);
        }
        if (ok)
            Log::Info("Screenshot written to " + m_screenshotFile);
        else
            Log::Error("Cannot write the screenshot " + m_screenshotFile + ": " + SDL_GetError());
        m_screenshotDone = true; // a failure is logged once, not retried every frame
    }
    if (!SDL_GetRenderTarget(m_sdl)) SDL_RenderPresent(m_sdl);
}

void Renderer::ScheduleScreenshot(std::string file, double atSeconds, bool unscaled) {
    m_screenshotFile = std::move(file);
    m_screenshotAt = atSeconds;
    m_screenshotUnscaled = unscaled;
    m_screenshotDone = false;
}

bool Renderer::ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) const {
    if (!m_sdl) return false;
    width = OutputWidth();
    height = OutputHeight();
    argb.assign(size_t(width) * size_t(height), 0);
    return SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
}

void Renderer::PushItem(SDL_Texture* texture, int pass, int layer, int order, BlendMode blend, uint32_t firstVertex,
                        uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount) {
    Item it;
    it.texture = texture;
    it.seq = uint32_t(m_items.size());
    it.order = order;
    it.pass = uint8_t(pass);
    it.layer = uint8_t(std::clamp(layer, 0, SortingLayers::kCount - 1));
    it.blend = blend;
    it.firstVertex = firstVertex;
    it.vertexCount = vertexCount;
    it.firstIndex = firstIndex;
    it.indexCount = indexCount;
    m_items.push_back(it);
    m_stats.vertices += int(vertexCount);
}

bool Renderer::Visible(float minX, float minY, float maxX, float maxY) const {
    return maxX >= 0 && maxY >= 0 && minX <= float(m_viewW) && minY <= float(m_viewH);
}

// SDL's software rasteriser reads outside the texture, and can crash, on a
// vertex that is not a number, lies absurdly far off screen or has texture
// coordinates outside the page. Such geometry is a bug upstream: it is dropped
// (and named once in the log) rather than handed to SDL; coordinates a hair
// outside 0..1 from float rounding are clamped.
bool Renderer::GeometryIsSane(RenderVertex* v, uint32_t count) {
    constexpr float kFar = 1 << 20;
    for (uint32_t i = 0; i < count; ++i) {
        RenderVertex& p = v[i];
        bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.u) && std::isfinite(p.v);
        if (!finite || std::fabs(p.x) > kFar || std::fabs(p.y) > kFar) {
            if (!m_reportedBadGeometry) {
                Log::Error("Renderer: dropped geometry with a vertex at (" + std::to_string(p.x) + ", " +
                           std::to_string(p.y) + ") uv (" + std::to_string(p.u) + ", " + std::to_string(p.v) + ")");
                m_reportedBadGeometry = true;
            }
            return false;
        }
        p.u = std::clamp(p.u, 0.0f, 1.0f);
        p.v = std::clamp(p.v, 0.0f, 1.0f);
    }
    return true;
}

// [SECTION] Geometry SDL can take

namespace {

// One edge of the target as a half-plane: axis 0 is x, 1 is y; keep values >= limit
// (keepAbove) or <= limit.
struct ClipEdge {
    int axis;
    float limit;
    bool keepAbove;
    bool Inside(const RenderVertex& p) const {
        float c = axis == 0 ? p.x : p.y;
        return keepAbove ? c >= limit : c <= limit;
    }
};

uint8_t LerpByte(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::clamp(std::lround(float(a) + (float(b) - float(a)) * t), 0L, 255L));
}

// Position, texture coordinates and colour all vary linearly across a triangle
// on screen (SDL interpolates them without perspective), so a vertex made on an
// edge shows exactly what the rasteriser would have drawn there.
RenderVertex Lerp(const RenderVertex& a, const RenderVertex& b, float t) {
    RenderVertex r;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    r.r = LerpByte(a.r, b.r, t);
    r.g = LerpByte(a.g, b.g, t);
    r.b = LerpByte(a.b, b.b, t);
    r.a = LerpByte(a.a, b.a, t);
    return r;
}

// The point where segment a-b crosses the edge, exactly on it: rounding must not
// leave the cut a hair outside. The segment is taken in one fixed direction, so
// the two triangles that share a side cut it at the very same point (SDL leaves
// no gap between triangles only where their corners are the same).
RenderVertex CutAt(const RenderVertex& a, const RenderVertex& b, const ClipEdge& e) {
    bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
    const RenderVertex& from = swap ? b : a;
    const RenderVertex& to = swap ? a : b;
    float cf = e.axis == 0 ? from.x : from.y, ct = e.axis == 0 ? to.x : to.y;
    RenderVertex r = Lerp(from, to, std::clamp((e.limit - cf) / (ct - cf), 0.0f, 1.0f));
    (e.axis == 0 ? r.x : r.y) = e.limit;
    return r;
}

// Which edges of the rectangle a vertex lies beyond, one bit each.
unsigned OutCode(const RenderVertex& p, float x0, float y0, float x1, float y1) {
    return (p.x < x0 ? 1u : 0u) | (p.x > x1 ? 2u : 0u) | (p.y < y0 ? 4u : 0u) | (p.y > y1 ? 8u : 0u);
}

// SDL's software rasteriser finds each pixel's texel as (w0 * ds + w1 * ds' +
// texel * area) / area with `texel * area` in a 32-bit int, where area is eight
// times the triangle's area in square pixels. A big triangle reading far into a
// big atlas overflows it and reads thousands of rows before the texture: the
// ground of a run, the atlas's white square stretched over the window, did. Keep
// texel reach x pixel area at a quarter of what overflows.
constexpr double kSdlTexelAreaBudget = double(1u << 31) / 8.0 / 4.0;

double PixelArea(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    return std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) * 0.5;
}

// SDL's software renderer drops the fraction of each corner of a triangle, but
// draws two triangles that make an upright rectangle as a rectangle whose left
// edge and width lose their fractions apart, so its right edge can fall a
// pixel short. Pieces cut on one line then leave a one-pixel seam between them.
// On whole pixels both ways agree; the triangles draw exactly as before.
void SnapToPixel(RenderVertex& v) {
    v.x = std::floor(v.x);
    v.y = std::floor(v.y);
}

} // namespace

void FitTrianglesToTarget(std::span<const RenderVertex> vertices, std::span<const int> indices,
                          const TriangleTarget& target, std::vector<RenderVertex>& outVertices,
                          std::vector<int>& outIndices) {
    const float width = target.width, height = target.height;
    auto valid = [&](size_t i) {
        for (size_t k = 0; k < 3; ++k)
            if (indices[i + k] < 0 || size_t(indices[i + k]) >= vertices.size()) return false;
        return true;
    };
    auto corner = [&](size_t i, size_t k) -> const RenderVertex& { return vertices[size_t(indices[i + k])]; };

    // Too big for the texture: everything is cut along one grid of square cells,
    // small enough that any triangle inside a cell fits. One grid for the whole
    // draw, so neighbouring triangles are cut at the same points.
    double reach = 1;
    if (target.textureWidth > 0 && target.textureHeight > 0)
        for (const RenderVertex& v : vertices)
            reach = std::max({reach, double(v.u) * target.textureWidth + 1, double(v.v) * target.textureHeight + 1});
    bool grid = false;
    for (size_t i = 0; i + 2 < indices.size() && !grid; i += 3)
        grid = valid(i) && PixelArea(corner(i, 0), corner(i, 1), corner(i, 2)) * reach > kSdlTexelAreaBudget;
    // A triangle inside a square has at most half its area.
    const float cell = grid ? std::max(16.0f, std::floor(float(std::sqrt(2 * kSdlTexelAreaBudget / reach))))
                            : std::max(width, height) + 1;

    // The draw's own vertices go first, so triangles that need no change share them
    // (SDL's software renderer draws two triangles that share a diagonal and make
    // an upright rectangle as one stretched copy).
    const int shared = int(outVertices.size());
    outVertices.insert(outVertices.end(), vertices.begin(), vertices.end());
    if (target.snapToPixels)
        for (size_t k = size_t(shared); k < outVertices.size(); ++k)
            SnapToPixel(outVertices[k]);
    // A triangle cut by four edges has at most seven corners.
    RenderVertex bufferA[8], bufferB[8];
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (!valid(i)) continue;
        const RenderVertex &a = corner(i, 0), &b = corner(i, 1), &c = corner(i, 2);
        unsigned ca = OutCode(a, 0, 0, width, height), cb = OutCode(b, 0, 0, width, height),
                 cc = OutCode(c, 0, 0, width, height);
        if (ca & cb & cc) continue; // wholly beyond one edge: nothing of it shows
        float minX = std::clamp(std::min({a.x, b.x, c.x}), 0.0f, width);
        float maxX = std::clamp(std::max({a.x, b.x, c.x}), 0.0f, width);
        float minY = std::clamp(std::min({a.y, b.y, c.y}), 0.0f, height);
        float maxY = std::clamp(std::max({a.y, b.y, c.y}), 0.0f, height);
        int cx0 = int(minX / cell), cx1 = std::max(cx0, int(std::ceil(maxX / cell)) - 1);
        int cy0 = int(minY / cell), cy1 = std::max(cy0, int(std::ceil(maxY / cell)) - 1);
        if ((ca | cb | cc) == 0 && cx0 == cx1 && cy0 == cy1) {
            for (size_t k = 0; k < 3; ++k)
                outIndices.push_back(shared + indices[i + k]);
            continue;
        }
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) {
                float x0 = float(cx) * cell, x1 = std::min(width, float(cx + 1) * cell);
                float y0 = float(cy) * cell, y1 = std::min(height, float(cy + 1) * cell);
                const ClipEdge edges[4] = {{0, x0, true}, {0, x1, false}, {1, y0, true}, {1, y1, false}};
                // Sutherland-Hodgman: cut the polygon by each edge in turn.
                RenderVertex* in = bufferA;
                RenderVertex* out = bufferB;
                int n = 3;
                in[0] = a, in[1] = b, in[2] = c;
                for (const ClipEdge& e : edges) {
                    int m = 0;
                    for (int k = 0; k < n; ++k) {
                        const RenderVertex& p = in[k];
                        const RenderVertex& q = in[(k + 1) % n];
                        bool pIn = e.Inside(p), qIn = e.Inside(q);
                        if (pIn) out[m++] = p;
                        if (pIn != qIn) out[m++] = CutAt(p, q, e);
                    }
                    std::swap(in, out);
                    n = m;
                    if (n < 3) break;
                }
                if (n < 3) continue;
                // A fan keeps the triangle's winding; the cut polygon is convex.
                int base = int(outVertices.size());
                outVertices.insert(outVertices.end(), in, in + n);
                if (target.snapToPixels)
                    for (int k = 0; k < n; ++k)
                        SnapToPixel(outVertices[size_t(base + k)]);
                for (int k = 1; k + 1 < n; ++k)
                    outIndices.insert(outIndices.end(), {base, base + k, base + k + 1});
            }
        }
    }
}

void Renderer::FlushItems() {
    // World: layer, order, then texture and blend so equal-order sprites of one atlas share a batch.
    // Screen: call order only (UI overlaps on purpose).
    m_sortIndex.resize(m_items.size());
    for (uint32_t i = 0; i < m_items.size(); ++i)
        m_sortIndex[i] = i;
    std::sort(m_sortIndex.begin(), m_sortIndex.end(), [this](uint32_t ia, uint32_t ib) {
        const Item& a = m_items[ia];
        const Item& b = m_items[ib];
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.pass == kWorldPass) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.texture != b.texture) return std::less<SDL_Texture*>()(a.texture, b.texture);
            if (a.blend != b.blend) return a.blend < b.blend;
        }
        return a.seq < b.seq;
    });

    SDL_Texture* runTexture = nullptr;
    SDL_Texture* sizedTexture = nullptr;
    int texW = 0, texH = 0;
    BlendMode runBlend = BlendMode::Alpha;
    bool open = false;
    auto flush = [&] {
        if (!open) return;
        ++m_stats.batches;
        if (m_sdl && !m_batchIndices.empty()) {
            if (runTexture) {
                SDL_SetTextureBlendMode(runTexture,
                                        runBlend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
                // The software rasteriser samples texel (u * width): at u = 1 that is one
                // past the last column, and past the end of the pixels on the last row.
                // Keep coordinates half a texel inside the texture.
                int tw = 0, th = 0;
                SDL_QueryTexture(runTexture, nullptr, nullptr, &tw, &th);
                if (tw > 0 && th > 0) {
                    float maxU = 1.0f - 0.5f / float(tw), maxV = 1.0f - 0.5f / float(th);
                    for (RenderVertex& v : m_batchVertices) {
                        v.u = std::min(v.u, maxU);
                        v.v = std::min(v.v, maxV);
                    }
                }
            }
            SDL_RenderGeometry(m_sdl, runTexture, reinterpret_cast<const SDL_Vertex*>(m_batchVertices.data()),
                               int(m_batchVertices.size()), m_batchIndices.data(), int(m_batchIndices.size()));
        }
        m_batchVertices.clear();
        m_batchIndices.clear();
        open = false;
    };
    for (uint32_t idx : m_sortIndex) {
        const Item& it = m_items[idx];
        if (open && (it.texture != runTexture || it.blend != runBlend)) flush();
        runTexture = it.texture;
        runBlend = it.blend;
        open = true;
        if (!m_sdl) continue; // the null backend counts batches but builds nothing
        if (!GeometryIsSane(m_vertices.data() + it.firstVertex, it.vertexCount)) continue;
        std::span<const RenderVertex> vertices(m_vertices.data() + it.firstVertex, it.vertexCount);
        std::span<const int> indices(m_indices.data() + it.firstIndex, it.indexCount);
        // SDL's software rasteriser reads outside its textures when it has to clip a
        // triangle itself or when a triangle is big for its texture (kSdlTexelAreaBudget), so
        // what crosses the target's edge is cut there and big triangles are split.
        // Sprites small on screen and wholly inside, nearly everything, go as they are.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, maxU = 0, maxV = 0;
        for (const RenderVertex& v : vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
            maxU = std::max(maxU, v.u);
            maxV = std::max(maxV, v.v);
        }
        if (it.texture != sizedTexture) {
            sizedTexture = it.texture;
            texW = texH = 0;
            if (it.texture) SDL_QueryTexture(it.texture, nullptr, nullptr, &texW, &texH);
        }
        bool inside = minX >= 0 && minY >= 0 && maxX <= float(m_viewW) && maxY <= float(m_viewH);
        // Half the bounding box bounds any of the item's triangles.
        double reach = std::max(double(maxU) * texW, double(maxV) * texH) + 1;
        bool small =
            !m_softwareRaster || double(maxX - minX) * double(maxY - minY) * 0.5 * reach <= kSdlTexelAreaBudget;
        if (inside && small) {
            int base = int(m_batchVertices.size());
            m_batchVertices.insert(m_batchVertices.end(), vertices.begin(), vertices.end());
            for (int k : indices)
                m_batchIndices.push_back(base + k);
        } else {
            TriangleTarget fit{.width = float(m_viewW), .height = float(m_viewH)};
            if (m_softwareRaster) {
                fit.textureWidth = texW;
                fit.textureHeight = texH;
                fit.snapToPixels = true;
            }
            FitTrianglesToTarget(vertices, indices, fit, m_batchVertices, m_batchIndices);
            ++m_stats.refitted;
        }
    }
    flush();
    m_items.clear();
    m_vertices.clear();
    m_indices.clear();
}

// [SECTION] Sprites

template <class Map>
bool Renderer::EmitSprite(const Sprite& s, SDL_Texture* tex, bool silhouette, float w, float h, float ox, float oy,
                          bool sliced, float borderScale, float clipRight, float fillAmount, bool flipX, bool flipY,
                          Color8 c, Map&& toScreen, int pass, int layer, int order, BlendMode blend) {
    // Culling on the whole quad before any clipping.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector2 corner : {Vector2{ox, oy}, Vector2{ox + w, oy}, Vector2{ox, oy + h}, Vector2{ox + w, oy + h}}) {
        Vector2 p = toScreen(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!Visible(minX, minY, maxX, maxY)) {
        ++m_stats.culled;
        return false;
    }
    if (clipRight <= 0 || fillAmount <= 0) return true;

    // The grid: columns and rows in local units (y up) and the matching UVs.
    float xs[4], us[4], ys[4], vs[4];
    float u0 = silhouette ? s.su0 : s.u0, u1 = silhouette ? s.su1 : s.u1;
    float v0 = silhouette ? s.sv0 : s.v0, v1 = silhouette ? s.sv1 : s.v1;
    int cols = 1, rows = 1;
    xs[0] = 0;
    us[0] = u0;
    ys[0] = 0;
    vs[0] = v1; // the bottom of the image
    if (sliced && s.HasBorder() && s.width > 0 && s.height > 0) {
        float du = (u1 - u0) / float(s.width), dv = (v1 - v0) / float(s.height);
        float bl = float(s.borderLeft) * borderScale, br = float(s.borderRight) * borderScale;
        float bb = float(s.borderBottom) * borderScale, bt = float(s.borderTop) * borderScale;
        float kx = bl + br > w ? w / (bl + br) : 1, ky = bb + bt > h ? h / (bb + bt) : 1;
        xs[1] = bl * kx;
        xs[2] = w - br * kx;
        xs[3] = w;
        us[1] = u0 + float(s.borderLeft) * du;
        us[2] = u1 - float(s.borderRight) * du;
        us[3] = u1;
        ys[1] = bb * ky;
        ys[2] = h - bt * ky;
        ys[3] = h;
        vs[1] = v1 - float(s.borderBottom) * dv;
        vs[2] = v0 + float(s.borderTop) * dv;
        vs[3] = v0;
        cols = rows = 3;
    } else {
        xs[1] = w;
        us[1] = u1;
        ys[1] = h;
        vs[1] = v0;
    }
    float xLimit = w * std::min(1.0f, clipRight), yLimit = h * std::min(1.0f, fillAmount);
    uint32_t firstVertex = uint32_t(m_vertices.size()), firstIndex = uint32_t(m_indices.size());
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < cols; ++cx) {
            // Cell as displayed: a flip mirrors positions and keeps the UVs.
            float xa = xs[cx], xb = xs[cx + 1], ua = us[cx], ub = us[cx + 1];
            float ya = ys[cy], yb = ys[cy + 1], va = vs[cy], vb = vs[cy + 1];
            if (flipX) {
                std::swap(xa, xb);
                xa = w - xa;
                xb = w - xb;
                std::swap(ua, ub);
            }
            if (flipY) {
                std::swap(ya, yb);
                ya = h - ya;
                yb = h - yb;
                std::swap(va, vb);
            }
            if (xb <= xa || yb <= ya || xa >= xLimit || ya >= yLimit) continue;
            if (xb > xLimit) {
                ub = ua + (ub - ua) * (xLimit - xa) / (xb - xa);
                xb = xLimit;
            }
            if (yb > yLimit) {
                vb = va + (vb - va) * (yLimit - ya) / (yb - ya);
                yb = yLimit;
            }
            int base = int(m_vertices.size() - firstVertex);
            const float px[4] = {xa, xb, xb, xa}, py[4] = {ya, ya, yb, yb};
            const float pu[4] = {ua, ub, ub, ua}, pv[4] = {va, va, vb, vb};
            for (int k = 0; k < 4; ++k) {
                Vector2 p = toScreen(Vector2{ox + px[k], oy + py[k]});
                m_vertices.push_back({p.x, p.y, c.r, c.g, c.b, c.a, pu[k], pv[k]});
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                m_indices.push_back(base + k);
        }
    }
    uint32_t vc = uint32_t(m_vertices.size()) - firstVertex;
    if (vc)
        PushItem(tex, pass, layer, order, blend, firstVertex, vc, firstIndex, uint32_t(m_indices.size()) - firstIndex);
    return true;
}

void Renderer::DrawSprite(const SpriteDraw& d) {
    EnsureView();
    const Sprite* s = d.sprite ? d.sprite : m_sprites.Find("");
    ++m_stats.submitted;
    Vector2 size = d.size.x >= 0 && d.size.y >= 0 ? d.size : s->WorldSize();
    bool flipX = d.flipX != (d.scale.x < 0), flipY = d.flipY != (d.scale.y < 0);
    float sx = std::fabs(d.scale.x), sy = std::fabs(d.scale.y);
    float w = size.x * sx, h = size.y * sy;
    float ox = -s->pivot.x * w, oy = -s->pivot.y * h;
    float rad = d.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    float ppu = m_view.PixelsPerUnit();
    float cx = float(m_viewW) * 0.5f + (d.position.x - m_view.center.x) * ppu;
    float cy = float(m_viewH) * 0.5f - (d.position.y - m_view.center.y) * ppu;
    auto toScreen = [&](Vector2 l) {
        return Vector2{cx + (l.x * cs - l.y * sn) * ppu, cy - (l.x * sn + l.y * cs) * ppu};
    };
    float borderScale = (sx + sy) * 0.5f / s->pixelsPerUnit;
    Color8 c = ToColor8({d.color.r, d.color.g, d.color.b, d.color.a * m_submitAlpha});
    bool visible = EmitSprite(*s, s->texture, false, w, h, ox, oy, d.sliced, borderScale, d.clipRight, d.fillAmount,
                              flipX, flipY, c, toScreen, kWorldPass, d.layer, d.order, d.blend);
    if (visible && d.flashAmount > 0.001f) {
        Color8 white{255, 255, 255, uint8_t(std::lround(Clamp01(d.flashAmount) * float(c.a)))};
        EmitSprite(*s, s->texture, true, w, h, ox, oy, d.sliced, borderScale, d.clipRight, d.fillAmount, flipX, flipY,
                   white, toScreen, kWorldPass, d.layer, d.order, d.blend);
    }
}

void Renderer::DrawWorldTriangles(const Sprite* sprite, std::span<const WorldVertex> vertices,
                                  std::span<const int> indices, int layer, int order, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    EnsureView();
    ++m_stats.submitted;
    const Sprite* s = sprite ? sprite : m_sprites.White();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    uint32_t firstVertex = uint32_t(m_vertices.size()), firstIndex = uint32_t(m_indices.size());
    for (const WorldVertex& v : vertices) {
        Vector2 p = m_view.WorldToScreen(v.position);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        Color8 c = ToColor8({v.color.r, v.color.g, v.color.b, v.color.a * m_submitAlpha});
        m_vertices.push_back({p.x, p.y, c.r, c.g, c.b, c.a, v.u, v.v});
    }
    if (!Visible(minX, minY, maxX, maxY)) {
        m_vertices.resize(firstVertex);
        ++m_stats.culled;
        return;
    }
    // Whole triangles only: dropping a single stray index would shift every later triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k)
            ok = ok && indices[i + k] >= 0 && size_t(indices[i + k]) < vertices.size();
        if (ok) m_indices.insert(m_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (m_indices.size() == firstIndex) {
        m_vertices.resize(firstVertex);
        return;
    }
    PushItem(s->texture, kWorldPass, layer, order, blend, firstVertex, uint32_t(vertices.size()), firstIndex,
             uint32_t(m_indices.size()) - firstIndex);
}

// [SECTION] Text

namespace {
// The top-left corner of a w x h block whose alignment anchor is `at`.
Vector2 AlignedCorner(Vector2 at, float w, float h, const TextStyle& st) {
    float x = st.align == TextAlign::Center ? at.x - w / 2 : st.align == TextAlign::Right ? at.x - w : at.x;
    float y = st.valign == TextVAlign::Middle ? at.y - h / 2 : st.valign == TextVAlign::Bottom ? at.y - h : at.y;
    return {x, y};
}
} // namespace

void Renderer::DrawWorldText(std::string_view text, Vector2 position, float lineHeight, const TextStyle& style,
                             int layer, int order, float alpha) {
    if (text.empty()) return;
    EnsureView();
    ++m_stats.submitted;
    TextStyle st = style;
    st.size = std::max(4, int(std::lround(lineHeight * m_view.PixelsPerUnit())));
    st.outline = std::min(style.outline, std::max(1, st.size / 10));
    Vector2 anchor = m_view.WorldToScreen(position);
    const TextCache::Entry* e = m_sdl ? m_text->Get(text, st) : nullptr;
    Vector2 size =
        e ? Vector2{float(e->width), float(e->height)} : Vector2{st.size * 0.6f * float(text.size()), float(st.size)};
    if (m_sdl && !e) return; // could not render it; logged by the cache
    Vector2 tl = AlignedCorner(anchor, size.x, size.y, st);
    if (!Visible(tl.x, tl.y, tl.x + size.x, tl.y + size.y)) {
        ++m_stats.culled;
        return;
    }
    uint8_t a = uint8_t(std::lround(Clamp01(alpha) * 255));
    uint32_t fv = uint32_t(m_vertices.size()), fi = uint32_t(m_indices.size());
    m_vertices.push_back({tl.x, tl.y, 255, 255, 255, a, 0, 0});
    m_vertices.push_back({tl.x + size.x, tl.y, 255, 255, 255, a, 1, 0});
    m_vertices.push_back({tl.x + size.x, tl.y + size.y, 255, 255, 255, a, 1, 1});
    m_vertices.push_back({tl.x, tl.y + size.y, 255, 255, 255, a, 0, 1});
    for (int k : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(k);
    PushItem(e ? e->texture : nullptr, kWorldPass, layer, order, BlendMode::Alpha, fv, 4, fi, 6);
}

Vector2 Renderer::MeasureText(std::string_view text, const TextStyle& style) { return m_text->Measure(text, style); }

Vector2 Renderer::DrawScreenText(std::string_view text, Vector2 at, const TextStyle& style) {
    if (text.empty()) return {};
    EnsureView();
    ++m_stats.submitted;
    const TextCache::Entry* e = m_sdl ? m_text->Get(text, style) : nullptr;
    Vector2 size = e ? Vector2{float(e->width), float(e->height)} : m_text->Measure(text, style);
    if (m_sdl && !e) return size;
    Vector2 tl = AlignedCorner(at, size.x, size.y, style);
    tl = {std::round(tl.x), std::round(tl.y)}; // whole pixels keep small text sharp
    uint32_t fv = uint32_t(m_vertices.size()), fi = uint32_t(m_indices.size());
    m_vertices.push_back({tl.x, tl.y, 255, 255, 255, 255, 0, 0});
    m_vertices.push_back({tl.x + size.x, tl.y, 255, 255, 255, 255, 1, 0});
    m_vertices.push_back({tl.x + size.x, tl.y + size.y, 255, 255, 255, 255, 1, 1});
    m_vertices.push_back({tl.x, tl.y + size.y, 255, 255, 255, 255, 0, 1});
    for (int k : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(k);
    PushItem(e ? e->texture : nullptr, kScreenPass, kUiLayer, 0, BlendMode::Alpha, fv, 4, fi, 6);
    return size;
}

// [SECTION] Screen sprites

void Renderer::DrawScreenSprite(const Sprite* sprite, ScreenRect rect, Color color, float clipRight) {
    EnsureView();
    const Sprite* s = sprite ? sprite : m_sprites.Find("");
    ++m_stats.submitted;
    auto toScreen = [&](Vector2 l) { return Vector2{rect.x + l.x, rect.y + rect.height - l.y}; };
    EmitSprite(*s, s->texture, false, rect.width, rect.height, 0, 0, false, 1, clipRight, 1, false, false,
               ToColor8(color), toScreen, kScreenPass, kUiLayer, 0, BlendMode::Alpha);
}

void Renderer::DrawScreenNineSlice(const Sprite* sprite, ScreenRect rect, Color color, float borderScale,
                                   float clipRight) {
    EnsureView();
    const Sprite* s = sprite ? sprite : m_sprites.Find("");
    ++m_stats.submitted;
    auto toScreen = [&](Vector2 l) { return Vector2{rect.x + l.x, rect.y + rect.height - l.y}; };
    EmitSprite(*s, s->texture, false, rect.width, rect.height, 0, 0, true, borderScale, clipRight, 1, false, false,
               ToColor8(color), toScreen, kScreenPass, kUiLayer, 0, BlendMode::Alpha);
}

void Renderer::DrawScreenRect(ScreenRect rect, Color color) {
    const Sprite* s = m_sprites.White();
    ++m_stats.submitted;
    // The middle of the white square: no filtered edge.
    float uc = (s->u0 + s->u1) / 2, vc = (s->v0 + s->v1) / 2;
    Color8 c = ToColor8(color);
    uint32_t fv = uint32_t(m_vertices.size()), fi = uint32_t(m_indices.size());
    m_vertices.push_back({rect.x, rect.y, c.r, c.g, c.b, c.a, uc, vc});
    m_vertices.push_back({rect.x + rect.width, rect.y, c.r, c.g, c.b, c.a, uc, vc});
    m_vertices.push_back({rect.x + rect.width, rect.y + rect.height, c.r, c.g, c.b, c.a, uc, vc});
    m_vertices.push_back({rect.x, rect.y + rect.height, c.r, c.g, c.b, c.a, uc, vc});
    for (int k : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(k);
    PushItem(s->texture, kScreenPass, kUiLayer, 0, BlendMode::Alpha, fv, 4, fi, 6);
}

void Renderer::DrawScreenGeometry(const Sprite* sprite, std::span<const ScreenVertex> vertices,
                                  std::span<const int> indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    EnsureView();
    ++m_stats.submitted;
    const Sprite* s = sprite ? sprite : m_sprites.White();
    // Without a sprite every vertex samples the middle of the white square: no filtered edge.
    float u0 = s->u0, u1 = s->u1, v0 = s->v0, v1 = s->v1;
    if (!sprite) u0 = u1 = (s->u0 + s->u1) / 2, v0 = v1 = (s->v0 + s->v1) / 2;
    uint32_t firstVertex = uint32_t(m_vertices.size()), firstIndex = uint32_t(m_indices.size());
    for (const ScreenVertex& v : vertices) {
        Color8 c = ToColor8(v.color);
        m_vertices.push_back({v.position.x, v.position.y, c.r, c.g, c.b, c.a, u0 + (u1 - u0) * Clamp01(v.u),
                              v0 + (v1 - v0) * Clamp01(v.v)});
    }
    // Whole triangles only: a stray index would read another item's vertices.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k)
            ok = ok && indices[i + k] >= 0 && size_t(indices[i + k]) < vertices.size();
        if (!ok) continue;
        for (size_t k = 0; k < 3; ++k)
            m_indices.push_back(indices[i + k]);
    }
    uint32_t indexCount = uint32_t(m_indices.size()) - firstIndex;
    if (indexCount == 0) {
        m_vertices.resize(firstVertex);
        return;
    }
    PushItem(s->texture, kScreenPass, kUiLayer, 0, blend, firstVertex, uint32_t(vertices.size()), firstIndex,
             indexCount);
}

// [SECTION] Developer overlay

void Renderer::DrawOverlay() {
    Engine* engine = Engine::CurrentOrNull();
    char buf[160];
    std::vector<std::string> lines;
    double ms = DevOverlay::SmoothedFrameMs();
    std::snprintf(buf, sizeof buf, "frame %.2f ms (%.0f fps)", ms, ms > 0 ? 1000.0 / ms : 0.0);
    lines.emplace_back(buf);
    double fixed = Time::fixedTime() - m_lastFixedTime;
    std::snprintf(buf, sizeof buf, "fixed steps %d", int(std::lround(fixed / Time::fixedDeltaTime())));
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "objects %zu", engine ? engine->ObjectCount() : size_t(0));
    lines.emplace_back(buf);
    if (engine) {
        std::snprintf(buf, sizeof buf, "bodies %zu, touching pairs %zu", engine->Physics().BodiesInPlay(),
                      engine->Physics().TouchingPairs());
        lines.emplace_back(buf);
    }
    std::snprintf(buf, sizeof buf, "batches %d, draws %d (%d culled, %d cut to fit)", m_lastStats.batches,
                  m_lastStats.submitted, m_lastStats.culled, m_lastStats.refitted);
    lines.emplace_back(buf);
    for (auto& [name, text] : DevOverlay::Lines())
        lines.push_back(name + ": " + text);

    TextStyle st;
    st.size = 16;
    st.outline = 1;
    st.color = {0.85f, 1.0f, 0.85f, 1};
    float lineH = 20, width = 0;
    for (auto& l : lines)
        width = std::max(width, MeasureText(l, st).x);
    DrawScreenRect({6, 6, width + 16, lineH * float(lines.size()) + 12}, {0, 0, 0, 0.82f}); // readable over the HUD
    for (size_t i = 0; i < lines.size(); ++i)
        DrawScreenText(lines[i], {14, 12 + lineH * float(i)}, st);
}

} // namespace horde
