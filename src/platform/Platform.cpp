/*
 * Starts and stops SDL, passes its events to registered handlers in priority order, and reports
 * time and memory use. Init comes before PumpEvents can deliver anything; the quit flag, once set,
 * stays set until the next Init.
 */
#include "platform/Platform.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Log.h"

namespace horde {
namespace {
struct HandlerEntry {
    int id;
    int priority;
    Platform::EventHandler fn;
};
std::vector<HandlerEntry> g_handlers;
int g_nextId = 1;
bool g_headless = false;
bool g_initialised = false;
bool g_quit = false;
} // namespace

bool Platform::Init(const PlatformConfig& config) {
    g_headless = config.headless;
    g_quit = false;
    // A repeated Init still updates the headless flag and clears the quit request, but does not
    // start SDL again.
    if (g_initialised) return true;
    Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
    if (SDL_Init(flags) != 0) {
        Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return false;
    }
    g_initialised = true;
    return true;
}

void Platform::Shutdown() {
    g_handlers.clear();
    if (g_initialised) SDL_Quit();
    g_initialised = false;
}

bool Platform::IsHeadless() { return g_headless; }

int Platform::AddEventHandler(EventHandler handler, int priority) {
    int id = g_nextId++;
    g_handlers.push_back({id, priority, std::move(handler)});
    // Stable, so equal priorities keep their order of registration: 0, 10, 0 becomes 10, then the
    // first 0, then the second.
    std::stable_sort(g_handlers.begin(), g_handlers.end(),
                     [](const HandlerEntry& a, const HandlerEntry& b) { return a.priority > b.priority; });
    return id;
}

void Platform::RemoveEventHandler(int id) {
    std::erase_if(g_handlers, [id](const HandlerEntry& h) { return h.id == id; });
}

bool Platform::PumpEvents() {
    if (!g_initialised) return !g_quit;
    if (g_headless) {
        // No window and no input, but Ctrl+C still asks to quit: SDL turns the
        // signal into a quit event, which only a pump delivers.
        SDL_PumpEvents();
        // Peeking with no buffer only counts the quit events and leaves them queued.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) g_quit = true;
        return !g_quit;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Recorded before the handlers run, so one that consumes the event cannot hide the quit.
        if (e.type == SDL_QUIT) g_quit = true;
        // A handler may remove itself; walk a copy.
        auto handlers = g_handlers;
        // The copy is taken anew for each event, so a handler added or removed during one event
        // takes effect from the next.
        for (auto& h : handlers)
            if (h.fn(e)) break;
    }
    return !g_quit;
}

void Platform::RequestQuit() { g_quit = true; }
bool Platform::QuitRequested() { return g_quit; }

double Platform::Now() {
    static const Uint64 freq = SDL_GetPerformanceFrequency();
    return double(SDL_GetPerformanceCounter()) / double(freq);
}

void Platform::SleepSeconds(double seconds) {
    // Fractions of a millisecond are cut off: 0.0167 seconds waits 16 ms.
    if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
}

double Platform::PeakRssMb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double Platform::CurrentRssMb() {
    // Linux and Android: the second figure of statm is the resident size in pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // For example, 25600 pages of 4096 bytes give 100 MB.
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace horde
