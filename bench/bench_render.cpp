// Frames of N sprites through the whole render path (submit, cull, sort, batch,
// SDL_RenderGeometry) with SDL's software renderer into an offscreen surface.
// Counters: batches per frame and sprites drawn.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {
namespace {

void BM_RenderSprites(benchmark::State& state, bool nullBackend) {
    const int count = int(state.range(0));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = nullBackend ? nullptr : SDL_CreateSoftwareRenderer(surface);
    {
        Engine engine;
        RendererOptions options;
        Renderer renderer(sdl, options);
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->SetOrthographicSize(8);
        const char* sprites[] = {"enemy_blob", "enemy_brute", "enemy_runner", "gem_xp", "coin", "shadow"};
        const char* layers[] = {"Enemies", "Enemies", "Enemies", "Pickups", "Pickups", "Shadow"};
        Random rng(5);
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("S");
            // A crowd a little larger than the screen, so some are culled.
            go->transform().SetPosition({rng.Range(-16.0f, 16.0f), rng.Range(-9.0f, 9.0f)});
            int k = i % 6;
            go->AddComponent<SpriteRenderer>(sprites[k], layers[k], 0);
        }
        for (auto _ : state) {
            renderer.RenderFrame();
            benchmark::ClobberMemory();
        }
        const RenderStats& st = renderer.LastFrameStats();
        state.counters["batches"] = st.batches;
        state.counters["drawn"] = st.submitted - st.culled;
        state.counters["culled"] = st.culled;
        state.SetItemsProcessed(state.iterations() * count);
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void BM_SoftwareRenderer(benchmark::State& state) { BM_RenderSprites(state, false); }
void BM_NullBackend(benchmark::State& state) { BM_RenderSprites(state, true); }

BENCHMARK(BM_SoftwareRenderer)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NullBackend)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace horde

BENCHMARK_MAIN();
