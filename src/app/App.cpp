#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataChecks.h"
#include "app/Scenes.h"
#include "app/Session.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/data/DataCatalog.h"
#include "platform/render/Window.h"

namespace horde {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
// A headless run without --seconds stops here at the latest, so a run that
// never ends cannot hang a test or a balance job.
constexpr double kHeadlessLimitSeconds = 3 * 3600.0;

struct FrameStats {
    std::vector<double> ms;
    void Add(double seconds) { ms.push_back(seconds * 1000.0); }
    nlohmann::json ToJson() const {
        if (ms.empty()) return {{"mean", 0}, {"p50", 0}, {"p99", 0}, {"max", 0}};
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
        auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        return {{"mean", round3(sum / double(sorted.size()))},
                {"p50", round3(at(0.50))},
                {"p99", round3(at(0.99))},
                {"max", round3(sorted.back())}};
    }
};

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "horde: %s\n", message.c_str());
    return code;
}

// Loads everything the game reads from data/ and refuses to go on when any of
// it is wrong: the errors go to standard error, naming file and field.
bool LoadGameData(const std::filesystem::path& dataDir) {
    auto errors = DataCatalog::Global().CheckAll(dataDir);
    if (errors.empty()) {
        auto langErrors = Localization::Load(dataDir);
        errors.insert(errors.end(), langErrors.begin(), langErrors.end());
    }
    if (errors.empty()) return true;
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "horde: the game data has %zu error(s); fix them and start again\n", errors.size());
    return false;
}

class RunLoop {
public:
    RunLoop(const CommandLine& options) : m_options(options) {}

    void Headless(Engine& engine) {
        SceneManager::LoadSceneImmediate(kRunScene);
        double limit = m_options.seconds.value_or(kHeadlessLimitSeconds);
        long frames = long(std::llround(limit / kHeadlessFrame));
        for (long i = 0; i < frames && !Platform::QuitRequested() && !CurrentSession().finished; ++i)
            TimedFrame(engine, kHeadlessFrame);
    }

    void Windowed(Engine& engine) {
        SceneManager::LoadSceneImmediate(kLoadingScene);
        double last = Platform::Now();
        double startUnscaled = Time::unscaledTimeAsDouble();
        while (Platform::PumpEvents() && !CurrentSession().finished) {
            double now = Platform::Now();
            double dt = std::min(now - last, 0.25);
            last = now;
            TimedFrame(engine, dt);
            if (m_options.seconds && Time::unscaledTimeAsDouble() - startUnscaled >= *m_options.seconds) break;
            if (m_screenshotTaken) break;
            int fps = Time::targetFrameRate();
            if (fps > 0) {
                double wait = 1.0 / fps - (Platform::Now() - now);
                if (wait > 0) Platform::SleepSeconds(wait);
            }
        }
    }

    // Drawn frame: clear, let the renderer draw, write a screenshot when its time has come, present.
    void Present() {
        SDL_Renderer* r = Window::Renderer();
        if (!r) return;
        if (!m_options.screenshotFile.empty() && !m_screenshotTaken && Time::timeAsDouble() >= *m_options.screenshotAt) {
            m_screenshotTaken = Window::SaveScreenshot(m_options.screenshotFile);
            if (m_screenshotTaken) Log::Info("Screenshot written to " + m_options.screenshotFile);
            else m_screenshotTaken = true;   // the failure is logged; do not retry every frame
        }
        SDL_RenderPresent(r);
        SDL_SetRenderDrawColor(r, 24, 26, 32, 255);
        SDL_RenderClear(r);
    }

    nlohmann::json FrameJson() const { return m_stats.ToJson(); }
    long Frames() const { return long(m_stats.ms.size()); }

private:
    void TimedFrame(Engine& engine, double dt) {
        double t0 = Platform::Now();
        engine.Frame(dt);
        m_stats.Add(Platform::Now() - t0);
    }

    const CommandLine& m_options;
    FrameStats m_stats;
    bool m_screenshotTaken = false;
};

std::filesystem::path ResolveProfileDir(const CommandLine& options) {
    if (!options.profileDir.empty()) return options.profileDir;
    char* pref = SDL_GetPrefPath("horde", "horde");
    if (!pref) return std::filesystem::current_path() / "profile";
    std::filesystem::path dir = pref;
    SDL_free(pref);
    return dir;
}

} // namespace

int RunApp(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) return Fail(parsed.error, 2);
    const CommandLine& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    std::filesystem::path dataDir = options.dataDir.empty() ? FindDataDir(argv[0]) : std::filesystem::path(options.dataDir);
    if (dataDir.empty() || !std::filesystem::is_directory(dataDir))
        return Fail("cannot find the game data folder" + (dataDir.empty() ? std::string() : " " + dataDir.string()), 1);

    RegisterDataChecks();
    if (options.checkData) return DataCatalog::Global().RunCheckCommand(dataDir);
    if (!LoadGameData(dataDir)) return 1;

    uint64_t seed = options.seed ? *options.seed : Random::ClockSeed();
    Random::Seed(seed);

    if (!Platform::Init({options.headless})) return Fail("cannot start SDL", 1);
    if (!options.traceFile.empty() && !Trace::Open(options.traceFile)) {
        Platform::Shutdown();
        return Fail("cannot write the trace file " + options.traceFile, 1);
    }

    Session& session = CurrentSession();
    session.headless = options.headless;
    session.map = options.map;
    session.dataDir = dataDir;
    session.profileDir = ResolveProfileDir(options);

    int exitCode = 0;
    {
        Engine engine;
        RegisterScenes();
        Subscription sceneTrace = SceneManager::OnSceneLoaded.Subscribe(
            [](int index) { Trace::Emit("scene", {{"index", index}}); });
        Time::SetTargetFrameRate(60);
        Report::Set("result", "running");
        Report::Set("clock_seconds", 0);

        RunLoop loop(options);
        double wallStart = Platform::Now();
        if (options.headless) {
            loop.Headless(engine);
        } else {
            WindowConfig config;
            if (options.windowWidth) {
                config.width = *options.windowWidth;
                config.height = *options.windowHeight;
            }
            if (!Window::Open(config)) {
                exitCode = 1;
            } else {
                engine.Hooks().render = [&loop] { loop.Present(); };
                loop.Windowed(engine);
            }
        }

        Report::Set("frames", loop.Frames());
        Report::Set("game_seconds", std::round(Time::timeAsDouble() * 1000.0) / 1000.0);
        Report::Set("wall_seconds", std::round((Platform::Now() - wallStart) * 1000.0) / 1000.0);
        Report::Set("frame_ms", loop.FrameJson());
        Report::Set("peak_rss_mb", std::round(Platform::PeakRssMb() * 10.0) / 10.0);
        Report::Set("seed", seed);
        engine.Hooks() = {};
    }
    Window::Close();
    if (!options.reportFile.empty() && !Report::Write(options.reportFile)) exitCode = exitCode ? exitCode : 1;
    Trace::Close();
    Platform::Shutdown();
    return exitCode;
}

} // namespace horde
