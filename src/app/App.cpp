#include "app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataChecks.h"
#include "app/RunReport.h"
#include "app/Scenes.h"
#include "app/Session.h"
#include "hero/Cheats.h"
#include "hero/HeroBot.h"
#include "home/DataSaved.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/data/DataCatalog.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/storage/Profile.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UiRender.h"
#include "run/MapData.h"
#include "screens/RunScreens.h"      // the result ends a headless run
#include "screens/UI_Select_Skill.h" // offers: --pick
#include "services/HandleFireBase.h"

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
        for (double v : sorted)
            sum += v;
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
        auto runErrors = LoadGameDataFiles(dataDir);
        errors.insert(errors.end(), runErrors.begin(), runErrors.end());
    }
    if (errors.empty()) return true;
    for (auto& e : errors)
        std::fprintf(stderr, "%s\n", e.ToString().c_str());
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
        SceneManager::LoadSceneImmediate(m_options.demo ? kDemoScene : m_options.mapGiven ? kRunScene : kLoadingScene);
        double last = Platform::Now();
        double startUnscaled = Time::unscaledTimeAsDouble();
        while (Platform::PumpEvents() && !CurrentSession().finished) {
            double now = Platform::Now();
            double dt = std::min(now - last, 0.25);
            last = now;
            TimedFrame(engine, dt);
            if (m_options.seconds && Time::unscaledTimeAsDouble() - startUnscaled >= *m_options.seconds) break;
            if (Renderer* r = Renderer::Current(); r && r->ScreenshotDone()) break;
            int fps = Time::targetFrameRate();
            if (fps > 0) {
                double wait = 1.0 / fps - (Platform::Now() - now);
                if (wait > 0) Platform::SleepSeconds(wait);
            }
        }
    }

    nlohmann::json FrameJson() const { return m_stats.ToJson(); }
    long Frames() const { return long(m_stats.ms.size()); }

private:
    void TimedFrame(Engine& engine, double dt) {
        double t0 = Platform::Now();
        engine.Frame(dt);
        AudioSystem::Update(); // audio: music fades, finished channels
        m_stats.Add(Platform::Now() - t0);
    }

    const CommandLine& m_options;
    FrameStats m_stats;
};

std::filesystem::path ResolveProfileDir(const CommandLine& options) {
    if (!options.profileDir.empty()) return options.profileDir;
    // The storage layer knows where the platform keeps saves; without one, a folder beside us.
    auto found = SettingsStore::DefaultProfileDir("horde", "horde");
    return found.Ok() ? *found : std::filesystem::current_path() / "profile";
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

    // Everything the command line names is checked before anything loads or runs:
    // a bad argument is exit code 2, found in a moment, not at the end of a long run.
    if (std::string bad = CheckOutputFiles(options); !bad.empty()) return Fail(bad, 2);
    // input: a bad --script stops the run before anything starts
    std::optional<InputScript> script;
    if (!options.scriptFile.empty()) {
        std::string error;
        script = InputScript::Load(options.scriptFile, error);
        if (!script) return Fail("--script: " + error, 2);
    }
    Cheats::SetEnabled(options.cheats); // hero: Space levels up only for a developer

    std::filesystem::path dataDir =
        options.dataDir.empty() ? FindDataDir(argv[0]) : std::filesystem::path(options.dataDir);
    if (dataDir.empty() || !std::filesystem::is_directory(dataDir))
        return Fail("cannot find the game data folder" + (dataDir.empty() ? std::string() : " " + dataDir.string()), 1);

    RegisterDataChecks();
    if (options.checkData) return DataCatalog::Global().RunCheckCommand(dataDir);
    if (!LoadGameData(dataDir)) return 1;
    if (size_t(options.map) >= MapData::Global().maps.size())
        return Fail("--map " + std::to_string(options.map) + ": there are " +
                        std::to_string(MapData::Global().maps.size()) + " maps (0 to " +
                        std::to_string(int(MapData::Global().maps.size()) - 1) + ")",
                    2);

    uint64_t seed = options.seed ? *options.seed : Random::ClockSeed();
    Random::Seed(seed);

    // Headless runs log only errors: a balance run would otherwise print a line per save.
    if (options.headless) Log::SetQuiet(true);
    if (!Platform::Init({options.headless})) return Fail("cannot start SDL", 1);
    // [SECTION] Audio: the device (or its silent stand-ins) and the sounds
    // rendered from data/sounds. Nothing plays yet; the scenes start music.
    AudioSystem::Init(options.headless);
    for (const DataError& e : SoundBank::Load(dataDir))
        Log::Error(e.ToString());
    if (!options.traceFile.empty() && !Trace::Open(options.traceFile)) {
        SoundBank::Clear();
        AudioSystem::Shutdown(); // audio
        Platform::Shutdown();
        return Fail("cannot write the trace file " + options.traceFile, 1);
    }

    Session& session = CurrentSession();
    session.headless = options.headless;
    session.map = options.map;
    session.startSkills = options.skills;
    session.dataDir = dataDir;
    session.profileDir = ResolveProfileDir(options);
    // hero: who steers the hero in the run scene (the run scene picks idle for a headless run)
    HeroBot::SetRequestedMode(options.bot.empty() ? HeroBotMode::None
                                                  : ParseHeroBotMode(options.bot).value_or(HeroBotMode::None));
    // offers: who answers the level-up screen (the run scene picks random for a headless run)
    UI_Select_Skill::SetRequestedPolicy(options.pick.empty()
                                            ? SkillPickPolicy::None
                                            : ParseSkillPickPolicy(options.pick).value_or(SkillPickPolicy::None));
    // [SECTION] Profile: the player's saved data; nothing starts without it.
    if (auto opened = Profile::Open(session.profileDir); !opened) {
        std::string why = opened.Error().Describe();
        Trace::Close();
        Platform::Shutdown();
        return Fail("cannot open the profile in " + session.profileDir.string() + ": " + why, 1);
    }
    HandleFireBase::SetOutput(session.profileDir / "analytics.jsonl");
    // NOT YET: the local reminders (notifications) scheduled at launch in the player's language.
    // Headless, the result screen stands for the player's tap on OK: the program ends with the result.
    Subscription endOnResult = UI_Win_Lose::OnResultShown.Subscribe([] {
        if (CurrentSession().headless) CurrentSession().finished = true;
    });
    // Headless runs start as if the player had picked the map at home and pressed start.
    if (options.headless || options.mapGiven) DataSaved::Set_Loading_Map_Index(options.map);

    int exitCode = 0;
    {
        Engine engine;
        TweenRunner::Install(engine); // tweens: stepped after LateUpdate each frame
        Input::Install(engine);       // input: keys, pointers, pads and the stick, first in every frame
        if (script) InputScript::Install(engine, std::move(*script)); // input: --script events at their times
        RegisterScenes();
        Subscription sceneTrace = SceneManager::OnSceneLoaded.Subscribe([](int index) {
            Trace::Emit("scene", {{"index", index}});
        });
        // The window's size is remembered for the next start (when a profile is open).
        Subscription rememberSize = Window::OnResized.Subscribe([](int w, int h) {
            if (!Profile::IsOpen()) return;
            if (!Profile::Settings().SetInt("window/width", w) || !Profile::Settings().SetInt("window/height", h))
                Log::Error("Cannot remember the window size in the profile");
        });
        Time::SetTargetFrameRate(60);
        Report::Set("result", "running");
        Report::Set("clock_seconds", 0);

        RunLoop loop(options);
        double wallStart = Platform::Now();
        RendererOptions renderOptions;
        renderOptions.dataDir = dataDir;
        if (options.headless) {
            renderOptions.skipNullFrames = true; // sprite sizes only: no video, no frame building
            Renderer::Install(engine, true, renderOptions);
            loop.Headless(engine);
        } else {
            WindowConfig config;
            if (options.windowWidth) {
                config.width = *options.windowWidth;
                config.height = *options.windowHeight;
            } else if (Profile::IsOpen()) {
                config.width = std::clamp(Profile::Settings().GetInt("window/width", config.width), 160, 16384);
                config.height = std::clamp(Profile::Settings().GetInt("window/height", config.height), 160, 16384);
            }
            if (!Window::Open(config)) {
                exitCode = 1;
            } else {
                Renderer& renderer = Renderer::Install(engine, false, renderOptions);
                if (!options.screenshotFile.empty())
                    renderer.ScheduleScreenshot(options.screenshotFile, options.screenshotAt.value_or(0));
                ui::UiRender::Install(engine); // ui: wraps the renderer's hook, so it comes after it
                loop.Windowed(engine);
            }
        }
        Report::Set("frames", loop.Frames());
        Report::Set("game_seconds", std::round(Time::timeAsDouble() * 1000.0) / 1000.0);
        Report::Set("wall_seconds", std::round((Platform::Now() - wallStart) * 1000.0) / 1000.0);
        Report::Set("frame_ms", loop.FrameJson());
        Report::Set("peak_rss_mb", std::round(Platform::PeakRssMb() * 10.0) / 10.0);
        Report::Set("seed", seed);
        FillRunReport();
        Renderer::Uninstall(engine);
        engine.Hooks() = {};
    }
    Window::Close();
    if (auto closed = Profile::Close(); !closed) {
        Log::Error("Saving the profile failed: " + closed.Error().Describe());
        exitCode = exitCode ? exitCode : 1;
    }
    if (!options.reportFile.empty() && !Report::Write(options.reportFile)) exitCode = exitCode ? exitCode : 1;
    Trace::Close();
    SoundBank::Clear(); // audio: clips go before the device closes
    AudioSystem::Shutdown();
    Platform::Shutdown();
    return exitCode;
}

} // namespace horde
