#include "app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataChecks.h"
#include "app/RunRecording.h"
#include "app/RunReport.h"
#include "app/Scenes.h"
#include "app/Session.h"
#include "hero/Cheats.h"
#include "hero/HeroBot.h"
#include "home/UI_Continue_Run.h" // the resume's progress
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
#include "platform/ui/Ui.h"
#include "platform/ui/UiRender.h"
#include "profile/DataSaved.h"
#include "profile/SettingsEffects.h"
#include "run/GameplayManager.h" // the exit event when the program quits during a run
#include "run/MapData.h"
#include "scenarios/SpawnBossData.h" // --boss-at, --bosses, --minibosses
#include "screens/GameplayUI.h"      // --open settings over the pause screen
#include "screens/RunScreens.h"      // the result ends a headless run
#include "screens/UI_Loading.h"      // --quick-loading
#include "screens/UI_Select_Skill.h" // offers: --pick
#include "screens/UI_Settings.h"     // --open settings
#include "services/AdNetwork.h"      // the window's focus is the application's foreground
#include "services/HandleFireBase.h"
#include "services/LocalServices.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

#include "services/LocalNotifications.h"           // the local reminders
#include "services/SampleNotificationController.h" // the local reminders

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
        if (RunRecording::ReplayFrameCount() > 0) {
            // A replay plays its record's frames, as fast as they go.
            RunRecording::PrepareReplayScene(engine);
            while (!Platform::QuitRequested() && !CurrentSession().finished)
                if (!TimedFrame(engine, kHeadlessFrame)) break;
            return;
        }
        SceneManager::LoadSceneImmediate(kRunScene);
        double limit = m_options.seconds.value_or(kHeadlessLimitSeconds);
        long frames = long(std::llround(limit / kHeadlessFrame));
        for (long i = 0; i < frames && !Platform::QuitRequested() && !CurrentSession().finished; ++i)
            TimedFrame(engine, kHeadlessFrame);
    }

    void Windowed(Engine& engine) {
        const bool replay = RunRecording::ReplayFrameCount() > 0;
        if (replay)
            RunRecording::PrepareReplayScene(engine);
        else
            SceneManager::LoadSceneImmediate(m_options.demo       ? kDemoScene
                                             : m_options.mapGiven ? kRunScene
                                                                  : kLoadingScene);
        double last = Platform::Now();
        double played = 0; // seconds of frames this loop played live (a resume's replayed ones are not)
        double replayStart = last, replayed = 0;
        // The frame pumps the window's events itself: a quit among them ends the loop once that frame is over.
        while (!Platform::QuitRequested() && !CurrentSession().finished) {
            if (RunRecording::ResumePending()) {
                // The cut-off run plays again behind the progress bar; then the loop goes on live.
                RunRecording::RunResume(engine, [](float f) { UI_Continue_Run::ShowProgress(f); });
                UI_Continue_Run::HideProgress();
                last = Platform::Now();
                continue;
            }
            double now = Platform::Now();
            double dt = std::min(now - last, 0.25);
            last = now;
            // A replay plays at the recorded pace (or --speed times it): each frame waits for its
            // moment, and one that is late is not drawn, so that drawing cannot hold the pace back.
            bool late = false;
            if (replay) {
                double wait = replayStart + replayed / m_options.speed - Platform::Now();
                if (wait > 0) Platform::SleepSeconds(wait);
                late = wait < -0.05;
            }
            std::optional<double> frame = RunRecording::BeginFrame(dt);
            if (!frame) break; // the replay is over
            auto render = engine.Hooks().render;
            if (late) engine.Hooks().render = nullptr;
            TimedFrameOf(engine, *frame);
            if (late) engine.Hooks().render = render;
            replayed += *frame;
            played += *frame;
            if (m_options.seconds && played >= *m_options.seconds) break;
            if (Renderer* r = Renderer::Current(); r && r->ScreenshotDone()) break;
            int fps = Time::targetFrameRate();
            if (fps > 0 && !replay) {
                double wait = 1.0 / fps - (Platform::Now() - now);
                if (wait > 0) Platform::SleepSeconds(wait);
            }
        }
    }

    nlohmann::json FrameJson() const { return m_stats.ToJson(); }
    long Frames() const { return long(m_stats.ms.size()); }
    // Resident memory at the end of each minute of game time, to see a run's memory settle.
    const std::vector<double>& RssByMinute() const { return m_rssByMinute; }

private:
    // One frame of `dt` seconds, or of the replay's recorded length; false when the replay is over.
    bool TimedFrame(Engine& engine, double dt) {
        std::optional<double> frame = RunRecording::BeginFrame(dt);
        if (!frame) return false;
        TimedFrameOf(engine, *frame);
        return true;
    }
    void TimedFrameOf(Engine& engine, double dt) {
        double t0 = Platform::Now();
        engine.Frame(dt); // the whole frame, events and audio included
        RunRecording::EndFrame();
        m_stats.Add(Platform::Now() - t0);
        if (Time::timeAsDouble() >= 60.0 * double(m_rssByMinute.size() + 1))
            m_rssByMinute.push_back(std::round(Platform::CurrentRssMb() * 10.0) / 10.0);
    }

    const CommandLine& m_options;
    FrameStats m_stats;
    std::vector<double> m_rssByMinute;
};

std::filesystem::path ResolveProfileDir(const CommandLine& options) {
    if (!options.profileDir.empty()) return options.profileDir;
    // The storage layer knows where the platform keeps saves; without one, a folder beside us.
    auto found = SettingsStore::DefaultProfileDir("horde", "horde");
    return found.Ok() ? *found : std::filesystem::current_path() / "profile";
}

// [SECTION] Local reminders

// The wall clock the reminders are planned on: the machine's, or the fixed
// time HORDE_LOCAL_TIME gives ("2026-12-25 10:00:00"), for tests and for
// trying by hand what a launch on another day schedules. Returns why the
// variable cannot be used, or "".
constexpr const char* kLocalTimeVariable = "HORDE_LOCAL_TIME";
std::string ReadNotificationClock(LocalClock& clock) {
    clock = SystemLocalTime;
    const char* text = std::getenv(kLocalTimeVariable);
    if (!text || !*text) return {};
    std::optional<LocalDateTime> fixed = ParseLocalDateTime(text);
    if (!fixed)
        return std::string(kLocalTimeVariable) + "=" + text + ": expected a local time such as 2026-12-25 10:00:00";
    clock = [t = *fixed] { return t; };
    return {};
}

// The launch's reminders: the controller schedules them as it is made. The
// service stays for the whole launch, since a test notification goes out at
// the controller's first frame.
LocalNotificationService& ScheduleNotifications(const std::filesystem::path& profileDir, const LocalClock& clock) {
    static std::unique_ptr<LocalNotificationService> service;
    service = std::make_unique<LocalNotificationService>(profileDir / LocalNotificationService::kFileName, clock);
    GameObject* object = GameObject::Create("SampleNotificationController");
    GameObject::DontDestroyOnLoad(object);
    object->AddComponent<SampleNotificationController>(NotificationSetup{.service = service.get(), .clock = clock});
    return *service;
}

// `horde --notifications`: what the profile has pending, in firing order. A
// profile with no schedule yet gets one first, as a launch in the window would.
int PrintNotifications(const std::filesystem::path& profileDir, const LocalClock& clock) {
    Log::SetQuiet(true); // the schedule is the output; errors still show
    if (auto opened = Profile::Open(profileDir); !opened)
        return Fail("cannot open the profile in " + profileDir.string() + ": " + opened.Error().Describe(), 1);
    const std::filesystem::path file = profileDir / LocalNotificationService::kFileName;
    std::error_code ec;
    const bool scheduled = std::filesystem::exists(file, ec);
    std::vector<PendingNotification> pending;
    if (scheduled) {
        pending = LocalNotificationService(file, clock).Pending();
    } else {
        Engine engine; // the controller is a component, made in an engine like any other
        pending = ScheduleNotifications(profileDir, clock).Pending();
    }
    std::printf("%zu notification(s) pending in %s%s:\n", pending.size(), file.string().c_str(),
                scheduled ? "" : " (scheduled now)");
    for (const PendingNotification& p : pending)
        std::printf("%s  #%d  %s: %s\n", LocalDateTimeText(p.fireTime).c_str(), p.id, p.title.c_str(),
                    p.message.c_str());
    if (auto closed = Profile::Close(); !closed)
        return Fail("saving the profile failed: " + closed.Error().Describe(), 1);
    return 0;
}

// [SECTION] Replays

// What a launch knows of records: the data's hash, the arguments that change
// play, and the record --replay plays.
struct ReplayLaunch {
    std::string dataHash;
    std::vector<std::string> playArgs;
    std::optional<LoadedRunRecord> record;
};

// --replay: the record is read and checked, and the launch takes the arguments
// the record's run was started with in place of the command line's own play
// arguments (what it writes, where its profile is and whether it has a window
// stay the command line's). Returns why the record cannot be played, or "".
std::string ReadReplay(const CommandLine& given, const char* argv0, ReplayLaunch& replay, CommandLine& play) {
    std::filesystem::path dataDir = given.dataDir.empty() ? FindDataDir(argv0) : std::filesystem::path(given.dataDir);
    replay.dataHash = RunRecord::HashData(dataDir);
    if (given.replayFile.empty()) return {};
    RunRecordRead read = RunRecord::Read(given.replayFile, kGameVersion, replay.dataHash);
    if (!read.record) return "--replay " + read.message;
    if (read.record->cut)
        std::fprintf(stderr, "horde: %s: cut off after its last whole frame; it plays up to there\n",
                     given.replayFile.c_str());
    ParseResult recorded = ParseCommandLine(RunRecording::RecordedArguments(*read.record));
    if (!recorded.options) return "--replay " + given.replayFile + ": damaged header: " + recorded.error;
    play = *recorded.options;
    play.headless = given.headless;
    play.mapGiven = true;
    play.seed = given.seed ? given.seed : recorded.options->seed;
    play.seconds = given.seconds;
    play.reportFile = given.reportFile;
    play.traceFile = given.traceFile;
    play.profileDir = given.profileDir;
    play.dataDir = given.dataDir;
    play.screenshotFile = given.screenshotFile;
    play.screenshotAt = given.screenshotAt;
    play.screenshotAtReal = given.screenshotAtReal;
    play.replayFile = given.replayFile;
    play.speed = given.speed;
    play.windowWidth = given.windowWidth;
    play.windowHeight = given.windowHeight;
    if (!play.windowWidth) {
        // The window the run was played in; a headless run's, as big as its camera.
        RecordedView view = RunRecording::RecordedStartView(*read.record);
        bool headlessRun = RunRecording::RecordedHeadless(*read.record);
        play.windowWidth = std::clamp(int(headlessRun ? view.cameraWidth : view.canvasWidth), 160, 16384);
        play.windowHeight = std::clamp(int(headlessRun ? view.cameraHeight : view.canvasHeight), 160, 16384);
    }
    replay.record = std::move(read.record);
    return {};
}

// [SECTION] Launch steps, in the order RunApp takes them

// Everything the command line names is checked before anything loads or runs:
// a bad argument is exit code 2, found in a moment, not at the end of a long run.
// Returns why the arguments cannot be used, or "" (with the --script events loaded).
std::string CheckArguments(const CommandLine& options, std::optional<InputScript>& script) {
    if (std::string bad = CheckOutputFiles(options); !bad.empty()) return bad;
    // input: a bad --script stops the run before anything starts
    if (!options.scriptFile.empty()) {
        std::string error;
        script = InputScript::Load(options.scriptFile, error);
        if (!script) return "--script: " + error;
    }
    return {};
}

// Finds data/, checks it and loads it. Returns the exit code when the program
// ends here (--check-data, or data or a --map that cannot be used).
std::optional<int> PrepareGameData(const CommandLine& options, const char* argv0, std::filesystem::path& dataDir) {
    dataDir = options.dataDir.empty() ? FindDataDir(argv0) : std::filesystem::path(options.dataDir);
    if (dataDir.empty() || !std::filesystem::is_directory(dataDir))
        return Fail("cannot find the game data folder" + (dataDir.empty() ? std::string() : " " + dataDir.string()), 1);

    RegisterDataChecks();
    ServiceSettings::Current().headless = options.headless; // adverts complete at once headless
    if (options.checkData) return DataCatalog::Global().RunCheckCommand(dataDir);
    if (!LoadGameData(dataDir)) return 1;
    // services: the command line over data/app.json
    ServiceSettings& services = ServiceSettings::Current();
    if (!options.ads.empty()) services.ads.fill = ParseAdFill(options.ads).value_or(services.ads.fill);
    if (options.testAds) services.switches.testAds = true;
    if (options.fullCoin) services.switches.fullCoin = true;
    UI_Loading::quickLoading = options.quickLoading;
    if (size_t(options.map) >= MapData::Global().maps.size())
        return Fail("--map " + std::to_string(options.map) + ": there are " +
                        std::to_string(MapData::Global().maps.size()) + " maps (0 to " +
                        std::to_string(int(MapData::Global().maps.size()) - 1) + ")",
                    2);
    // scenarios: --boss-at and --bosses change the first boss fight of that map; --minibosses its mini-bosses
    const Map& map = MapData::Global().maps[size_t(options.map)];
    const SpawnBossData* fights = SpawnBossData::Find(map.spawnBossData);
    if (std::string bad = CheckBossOptions(options, fights); !bad.empty()) return Fail(bad, 2);
    // An entry that will bring nothing is still run as asked: trying that out is a fair use.
    for (const std::string& warning : MiniBossOptionWarnings(options, fights))
        std::fprintf(stderr, "horde: warning: %s\n", warning.c_str());
    return std::nullopt;
}

// What the launch starts from SDL on (the platform, the audio device and its
// sounds, the trace, the profile, the window) is undone here, on every exit,
// in one order: the window, the profile's commit (a failed one still leaves
// the report and the trace to write), the report, the trace, the sounds before
// the device they play on, and SDL last, after everything that uses it. Each
// step is harmless for a part that never started, so an early exit needs no
// list of its own.
class Teardown {
public:
    Teardown() = default;
    Teardown(const Teardown&) = delete;
    Teardown& operator=(const Teardown&) = delete;
    // A way out that forgot Finish still closes the devices and commits the profile.
    ~Teardown() {
        if (!m_finished) Finish(1);
    }

    // The run filled the report: it is written on the way out.
    void WriteReportTo(std::string file) { m_reportFile = std::move(file); }

    // Tears everything down and returns the program's exit code: exitCode, or 1
    // when the profile or the report could not be written after a good run.
    int Finish(int exitCode) {
        m_finished = true;
        Window::Close();
        if (auto closed = Profile::Close(); !closed) {
            Log::Error("Saving the profile failed: " + closed.Error().Describe());
            exitCode = exitCode ? exitCode : 1;
        }
        if (!m_reportFile.empty() && !Report::Write(m_reportFile)) exitCode = exitCode ? exitCode : 1;
        Trace::Close();
        SoundBank::Clear(); // audio: clips go before the device closes
        AudioSystem::Shutdown();
        Platform::Shutdown();
        return exitCode;
    }

    // Tears down, then says why the program stops.
    int Abort(const std::string& message, int exitCode) { return Fail(message, Finish(exitCode)); }

private:
    bool m_finished = false;
    std::string m_reportFile;
};

// SDL, then the audio device (or its silent stand-ins) and the sounds rendered
// from data/sounds. Nothing plays yet; the scenes start music.
bool StartPlatformAndAudio(const CommandLine& options, const std::filesystem::path& dataDir) {
    // Headless runs log only errors: a balance run would otherwise print a line per save.
    if (options.headless) Log::SetQuiet(true);
    if (!Platform::Init({options.headless})) return false;
    AudioSystem::Init(options.headless);
    for (const DataError& e : SoundBank::Load(dataDir))
        Log::Error(e.ToString());
    return true;
}

// The session the scenes read: what to play, where the data and the profile
// are, and who plays when nobody is at the keys.
void PrepareSession(const CommandLine& options, const std::filesystem::path& dataDir) {
    Session& session = CurrentSession();
    ApplyPlayOptions(options);
    session.dataDir = dataDir;
    session.profileDir = ResolveProfileDir(options);
}

// --open settings: the settings screen, opened at the first frame of the home
// scene over everything there, or in a run over the pause screen, as the
// player's own buttons would open it.
class OpenSettingsAtStart : public Component {
public:
    void Update() override {
        if (m_done) return;
        m_done = true;
        if (SceneManager::ActiveSceneIndex() == kRunScene) {
            GameplayUI* hud = GameplayUI::Instance();
            if (hud && hud->m_UI_Pause) {
                hud->OnPauseButtonClick();
                UI_Settings::Open(hud->m_UI_Pause->gameObject());
            }
        } else {
            ui::Canvas* canvas = ui::CreateCanvas("SettingsCanvas", {1080, 1920}, 0.5f, 20);
            UI_Settings::Open(canvas->gameObject());
        }
    }

private:
    bool m_done = false;
};

// The modules that plug into the engine's frame.
void InstallFrameModules(Engine& engine, std::optional<InputScript> script) {
    TweenRunner::Install(engine); // tweens: stepped after LateUpdate each frame
    Input::Install(engine);       // input: keys, pointers, pads and the stick, first in every frame
    if (script) InputScript::Install(engine, std::move(*script)); // input: --script events at their times
}

// The window's size: --window-size, else what the profile remembers, else the
// default; fullscreen as the player left it, unless a size was asked for.
WindowConfig WindowConfigFor(const CommandLine& options) {
    WindowConfig config;
    if (options.windowWidth) {
        config.width = *options.windowWidth;
        config.height = *options.windowHeight;
    } else if (Profile::IsOpen()) {
        if (DataSaved::Get_Window_Width() > 0 && DataSaved::Get_Window_Height() > 0) {
            config.width = DataSaved::Get_Window_Width();
            config.height = DataSaved::Get_Window_Height();
        }
        config.fullscreen = DataSaved::Get_Fullscreen();
    }
    return config;
}

// Opens the window and plays in it until the player quits; false when no window opens.
bool PlayInWindow(Engine& engine, RunLoop& loop, const CommandLine& options, const RendererOptions& renderOptions) {
    if (!Window::Open(WindowConfigFor(options))) return false;
    Renderer& renderer = Renderer::Install(engine, false, renderOptions);
    if (!options.screenshotFile.empty())
        renderer.ScheduleScreenshot(options.screenshotFile, options.screenshotAt.value_or(0), options.screenshotAtReal);
    ui::UiRender::Install(engine); // ui: wraps the renderer's hook, so it comes after it
    loop.Windowed(engine);
    return true;
}

void FillLaunchReport(const RunLoop& loop, double wallStart, uint64_t seed) {
    Report::Set("frames", loop.Frames());
    Report::Set("game_seconds", std::round(Time::timeAsDouble() * 1000.0) / 1000.0);
    Report::Set("wall_seconds", std::round((Platform::Now() - wallStart) * 1000.0) / 1000.0);
    Report::Set("frame_ms", loop.FrameJson());
    Report::Set("peak_rss_mb", std::round(Platform::PeakRssMb() * 10.0) / 10.0);
    Report::Set("rss_mb_by_minute", loop.RssByMinute());
    Report::Set("seed", seed);
    FillRunReport();
}

// The program is quitting with its scenes still loaded (the window closed,
// Ctrl+C, --seconds ran out, the result of a headless run): what listens for
// the application's quit hears it here, before the scenes go. A run ended by
// its result screen was left the way the player's OK leaves it, so only a run
// cut off counts as an exit from the game.
void TellApplicationQuit() {
    // Answers the services already gave (the last advert's revenue, a fetch) still reach the game and the files.
    ServiceQueue::Drain(Time::unscaledTimeAsDouble());
    if (GameplayManager* run = GameplayManager::Instance(); run && !CurrentSession().finished) run->OnApplicationQuit();
    if (HandleFireBase* analytics = HandleFireBase::Instance()) analytics->OnApplicationQuit();
}

// The engine's whole life: its modules and scenes, the frames until the run
// ends, and the report's figures. Returns 1 when no window could open.
// Which record this launch writes and which it plays: --replay plays one; a
// run in the window is recorded into the profile folder (and one cut off
// there is offered to be continued at home); --record names the file.
void PrepareRecords(Engine& engine, const CommandLine& options, const ReplayLaunch& replay) {
    RunRecording::Install(engine, replay.dataHash, replay.playArgs);
    if (replay.record) {
        RunRecording::ReplayNextRun(*replay.record);
        return;
    }
    const std::filesystem::path& profileDir = CurrentSession().profileDir;
    if (!options.headless && !options.mapGiven && !options.demo)
        CurrentSession().resumeOffer = RunRecording::FindResumeOffer(profileDir);
    // The offer is the home screen's first question: no run starts before it is answered, so the
    // cut-off run's record is read (or ended) before a new run would write over it.
    if (!options.recordFile.empty())
        RunRecording::RecordRunsTo(options.recordFile, false);
    else if (!options.headless)
        RunRecording::RecordRunsTo(profileDir / RunRecording::kProfileRecordName, true);
}

int RunGame(const CommandLine& options, std::optional<InputScript> script, const std::filesystem::path& dataDir,
            uint64_t seed, const LocalClock& notificationClock, const ReplayLaunch& replay) {
    Engine engine;
    InstallFrameModules(engine, std::move(script));
    RegisterScenes();
    PrepareRecords(engine, options, replay);
    // services: a launch in the window leaves its reminders; a headless run schedules none, nor does a
    // replay (it plays a run over again: the player is not back)
    if (!options.headless && !replay.record) ScheduleNotifications(CurrentSession().profileDir, notificationClock);
    Subscription sceneTrace = SceneManager::OnSceneLoaded.Subscribe([](int index) {
        Trace::Emit("scene", {{"index", index}});
    });
    Subscription openAtStart = SceneManager::OnSceneLoaded.Subscribe([open = options.open](int index) {
        if (open == "settings" && (index == kHomeScene || index == kRunScene))
            GameObject::Create("OpenSettingsAtStart")->AddComponent<OpenSettingsAtStart>();
    });
    // The window's size and fullscreen are remembered for the next start (when a profile is open), F11 included.
    Subscription rememberSize = Window::OnResized.Subscribe([](int w, int h) {
        if (Profile::IsOpen()) DataSaved::Set_Window_Size(w, h);
    });
    Subscription rememberFullscreen = Window::OnFullscreenChanged.Subscribe([](bool fullscreen) {
        if (Profile::IsOpen() && DataSaved::Get_Fullscreen() != fullscreen) DataSaved::Set_Fullscreen(fullscreen);
    });
    // The volumes and the skill effects' opacity as the player left them (the window opens with its own).
    SettingsEffects::ApplyVolumes();
    SettingsEffects::ApplySkillEffectOpacity();
    // services: the window in front again is the player coming back to the game (a replay plays the
    // recorded comings and goings instead)
    Subscription focus = Window::OnFocusChanged.Subscribe([](bool focused) {
        RunRecording::NoteFocus(focused);
        if (!RunRecording::Replaying()) AppStateEvents::OnAppStateChanged.Raise(focused);
    });
    Time::SetTargetFrameRate(60);
    Report::Set("result", "running");
    Report::Set("clock_seconds", 0);

    int exitCode = 0;
    RunLoop loop(options);
    double wallStart = Platform::Now();
    RendererOptions renderOptions;
    renderOptions.dataDir = dataDir;
    if (options.headless) {
        renderOptions.skipNullFrames = true; // sprite sizes only: no video, no frame building
        if (replay.record) {
            // The record's run saw a screen of this size: where foes appear follows it.
            RecordedView view = RunRecording::RecordedStartView(*replay.record);
            if (view.cameraWidth > 0 && view.cameraHeight > 0) {
                renderOptions.nullWidth = int(view.cameraWidth);
                renderOptions.nullHeight = int(view.cameraHeight);
            }
        }
        Renderer::Install(engine, true, renderOptions);
        loop.Headless(engine);
    } else if (!PlayInWindow(engine, loop, options, renderOptions)) {
        exitCode = 1;
    }
    TellApplicationQuit();
    FillLaunchReport(loop, wallStart, seed);
    RunRecording::Uninstall();
    Renderer::Uninstall(engine);
    engine.Hooks() = {};
    return exitCode;
}

} // namespace

int RunApp(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) return Fail(parsed.error, 2);
    if (parsed.options->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    std::optional<InputScript> script;
    if (std::string bad = CheckArguments(*parsed.options, script); !bad.empty()) return Fail(bad, 2);
    ReplayLaunch replay;
    replay.playArgs = PlayArguments(args);
    CommandLine replayed;
    if (std::string bad = ReadReplay(*parsed.options, argv[0], replay, replayed); !bad.empty()) return Fail(bad, 2);
    const CommandLine& options = replay.record ? replayed : *parsed.options;
    Cheats::SetEnabled(options.cheats); // hero: Space levels up only for a developer

    std::filesystem::path dataDir;
    if (std::optional<int> stop = PrepareGameData(options, argv[0], dataDir)) return *stop;
    // A replay's services and scenes behave as in the run it plays (a bot run
    // recorded headless watched in the window: its adverts still complete at once).
    if (replay.record) ServiceSettings::Current().headless = RunRecording::RecordedHeadless(*replay.record);
    uint64_t seed = options.seed ? *options.seed : Random::ClockSeed();
    Random::Seed(seed);
    // services: the reminders' clock; --notifications prints what is pending and ends here
    LocalClock notificationClock;
    if (std::string bad = ReadNotificationClock(notificationClock); !bad.empty()) return Fail(bad, 2);
    if (options.notifications) return PrintNotifications(ResolveProfileDir(options), notificationClock);

    // Nothing has started before this point; from here every exit goes through the teardown.
    Teardown teardown;
    if (!StartPlatformAndAudio(options, dataDir)) return teardown.Abort("cannot start SDL", 1);
    if (!options.traceFile.empty() && !Trace::Open(options.traceFile))
        return teardown.Abort("cannot write the trace file " + options.traceFile, 1);
    PrepareSession(options, dataDir);
    if (replay.record) CurrentSession().headless = RunRecording::RecordedHeadless(*replay.record);
    // The profile: the player's saved data; nothing starts without it.
    const std::filesystem::path& profileDir = CurrentSession().profileDir;
    if (auto opened = Profile::Open(profileDir); !opened)
        return teardown.Abort("cannot open the profile in " + profileDir.string() + ": " + opened.Error().Describe(),
                              1);
    // services: the local stand-ins of the advert, analytics, attribution and review services
    LocalServices::Install(profileDir);
    // Headless, the result screen stands for the player's tap on OK: the program ends with the result.
    Subscription endOnResult = UI_Win_Lose::OnResultShown.Subscribe([] {
        if (CurrentSession().headless) CurrentSession().finished = true;
    });
    // Headless runs start as if the player had picked the map at home and pressed start.
    // A replay reads the profile values its record began with and leaves the profile as it was.
    if ((options.headless || options.mapGiven) && !replay.record) DataSaved::Set_Loading_Map_Index(options.map);
    if (options.reviveCoins && !replay.record) DataSaved::Set_Revive_Coin(*options.reviveCoins);

    int exitCode = RunGame(options, std::move(script), dataDir, seed, notificationClock, replay);
    LocalServices::Uninstall();
    teardown.WriteReportTo(options.reportFile);
    return teardown.Finish(exitCode);
}

} // namespace horde
