#include "app/RunRecording.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/RunScene.h"
#include "app/Scenes.h"
#include "app/Session.h"
#include "hero/Cheats.h"
#include "hero/HeroBot.h"
#include "hero/PlayerBase.h"
#include "home/UI_Continue_Run.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRender.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "run/GameplayManager.h"
#include "screens/RunScreens.h"
#include "screens/UI_Select_Skill.h"
#include "services/AdNetwork.h"
#include "services/AdsManager.h"
#include "services/HandleFireBase.h"
#include "services/RootManager.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"
#include "spawning/RunSignals.h"

namespace horde {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Frames of 1/60 s the persistent objects of a replay run before the run when
// the recorded run came from the home screen: their first frames (the advert
// service's start, its first loads) are behind them then, as they were there.
constexpr int kWarmUpFrames = 60;

struct Recorder {
    std::unique_ptr<RunRecordWriter> writer;
    fs::path file;
    bool armed = false;              // runs are recorded into `file`
    bool removeWhenFinished = false; // the window's record: a finished run leaves none
    bool frameOpen = false;
    bool finishing = false; // the result showed this frame: write it, then close
    RecordedFrame frame;
    std::optional<RecordedView> lastView;
    std::optional<bool> focus;
};

struct Replayer {
    std::optional<LoadedRunRecord> record; // the record to play at the next run scene
    bool playing = false;
    size_t next = 0;
    const RecordedFrame* current = nullptr;
    // A resume: the record of the window's cut-off run, and what to do at its end.
    bool resume = false;
    bool keep = false;
    fs::path file;
};

struct State {
    Engine* engine = nullptr;
    std::string dataHash;
    std::vector<std::string> playArgs;
    Recorder rec;
    Replayer rep;
    Subscription clock, result, scenes;
    int lastScene = -1; // the scene loaded last, before the one being built
};

State& S() {
    static State s;
    return s;
}

// [SECTION] The start state

RecordedView CurrentView() {
    RecordedView v;
    if (Renderer* r = Renderer::Current()) {
        v.cameraWidth = float(r->OutputWidth());
        v.cameraHeight = float(r->OutputHeight());
    }
    Vector2 canvas = ui::Canvas::ScreenSize();
    v.canvasWidth = canvas.x;
    v.canvasHeight = canvas.y;
    return v;
}

json ViewJson(const RecordedView& v) {
    return {{"camera", {v.cameraWidth, v.cameraHeight}}, {"canvas", {v.canvasWidth, v.canvasHeight}}};
}

RecordedView ViewFrom(const json& j) {
    RecordedView v;
    if (!j.is_object()) return v;
    if (auto c = j.find("camera"); c != j.end() && c->is_array() && c->size() == 2) {
        v.cameraWidth = (*c)[0].get<float>();
        v.cameraHeight = (*c)[1].get<float>();
    }
    if (auto c = j.find("canvas"); c != j.end() && c->is_array() && c->size() == 2) {
        v.canvasWidth = (*c)[0].get<float>();
        v.canvasHeight = (*c)[1].get<float>();
    }
    return v;
}

RecordedView g_appliedView; // the replay's view now, put back after the progress is drawn

// How often the progress is drawn while a resume plays the run again.
constexpr double kProgressSeconds = 1.0 / 20.0;

void ApplyView(const RecordedView& v) {
    g_appliedView = v;
    Camera::SetDefaultPixelSize(int(v.cameraWidth), int(v.cameraHeight));
    ui::Canvas::SetScreenSize({v.canvasWidth, v.canvasHeight});
}

void ClearView() {
    Camera::SetDefaultPixelSize(0, 0);
    ui::Canvas::ClearScreenSize();
}

json ClocksJson(const ClockState& c) {
    return {{"time", c.time},
            {"unscaled_time", c.unscaledTime},
            {"fixed_time", c.fixedTime},
            {"fixed_accumulator", c.fixedAccumulator},
            {"delta_time", c.deltaTime},
            {"unscaled_delta_time", c.unscaledDeltaTime},
            {"fixed_delta_time", c.fixedDeltaTime},
            {"time_scale", c.timeScale},
            {"frame", c.frameCount}};
}

ClockState ClocksFrom(const json& j) {
    ClockState c;
    c.time = j.value("time", 0.0);
    c.unscaledTime = j.value("unscaled_time", 0.0);
    c.fixedTime = j.value("fixed_time", 0.0);
    c.fixedAccumulator = j.value("fixed_accumulator", 0.0);
    c.deltaTime = j.value("delta_time", 0.0f);
    c.unscaledDeltaTime = j.value("unscaled_delta_time", 0.0f);
    c.fixedDeltaTime = j.value("fixed_delta_time", 0.02f);
    c.timeScale = j.value("time_scale", 1.0f);
    c.frameCount = j.value("frame", 0L);
    return c;
}

// The remote values the advert service paces itself by.
json RemoteJson() {
    return {{"ad_resume", AdsManager::AdSetting_Resume},
            {"time_resume", AdsManager::Timer_Resume},
            {"level_show_rate", AdsManager::Level_show_rate}};
}

void ApplyRemote(const json& j) {
    if (!j.is_object()) return;
    AdsManager::AdSetting_Resume = j.value("ad_resume", AdsManager::AdSetting_Resume);
    AdsManager::Timer_Resume = j.value("time_resume", AdsManager::Timer_Resume);
    AdsManager::Level_show_rate = j.value("level_show_rate", AdsManager::Level_show_rate);
}

json StartState() {
    State& s = S();
    Random::State random = Random::Global().GetState();
    json pads = json::array();
    for (const Input::PadStick& p : Input::Pads())
        pads.push_back({p.id, p.stick.x, p.stick.y});
    return {{"args", s.playArgs},
            {"headless", CurrentSession().headless},
            // The run scene came first (headless, --map): no home screen had started the persistent objects.
            {"first_scene", S().lastScene < 0},
            {"map", DataSaved::Get_Loading_Map_Index()},
            {"seed", Random::CurrentSeed()},
            {"random", {random.state, random.inc, random.seed}},
            {"clocks", ClocksJson(s.engine->Clocks())},
            {"view", ViewJson(CurrentView())},
            {"pads", pads},
            {"remote", RemoteJson()},
            {"profile", DataSaved::RunStartValues()}};
}

void ApplyStartState(const json& run) {
    State& s = S();
    s.engine->SetClocks(ClocksFrom(run.value("clocks", json::object())));
    if (auto r = run.find("random"); r != run.end() && r->is_array() && r->size() == 3)
        Random::Global().SetState({(*r)[0].get<uint64_t>(), (*r)[1].get<uint64_t>(), (*r)[2].get<uint64_t>()});
    ApplyView(ViewFrom(run.value("view", json::object())));
    std::vector<Input::PadStick> pads;
    for (const json& p : run.value("pads", json::array()))
        if (p.is_array() && p.size() == 3) pads.push_back({p[0].get<int>(), {p[1].get<float>(), p[2].get<float>()}});
    Input::SetPads(pads);
    ApplyRemote(run.value("remote", json::object()));
    UtilGame::BeginReplayView(DataSaved::StoredValuesFrom(run.value("profile", json::object())));
}

// One frame of the progress alone: the run under it is neither drawn (it would
// cost more than playing it) nor laid out for the recorded run's window.
void DrawProgressOnly(const std::function<void()>& render) {
    RecordedView view = g_appliedView;
    ClearView();
    Renderer* renderer = Renderer::Current();
    if (renderer) renderer->SetWorldHidden(true);
    ui::UiRender::DrawOnly(UI_Continue_Run::ProgressCanvas());
    render();
    ui::UiRender::DrawOnly(nullptr);
    if (renderer) renderer->SetWorldHidden(false);
    ApplyView(view);
}

// [SECTION] Recording

void CloseRecord(bool finished) {
    Recorder& r = S().rec;
    r.frameOpen = false;
    r.finishing = false;
    S().clock = {};
    if (!r.writer) return;
    if (finished && r.removeWhenFinished) {
        r.writer->CloseAndRemove();
        std::error_code ec;
        fs::remove(r.file.parent_path() / RunRecording::kOfferedMarkName, ec);
    }
    r.writer.reset(); // flushes and closes
}

void ListenToTheRun() {
    State& s = S();
    s.clock = ClockEvents::OnTimeChangeBySecond.Subscribe([](int second) {
        if (S().rec.frameOpen) S().rec.frame.notes.push_back(uint32_t(std::max(0, second)));
    });
}

void StartRecording() {
    State& s = S();
    Recorder& r = s.rec;
    RunRecordHeader header{.gameVersion = kGameVersion, .dataHash = s.dataHash, .run = StartState()};
    std::string error;
    r.writer = RunRecordWriter::Create(r.file, header, error);
    if (!r.writer) {
        Log::Error("This run is not recorded: " + error);
        return;
    }
    r.lastView = CurrentView();
    ListenToTheRun();
    // A new record in the place of one offered before: this one has not been offered.
    std::error_code ec;
    if (r.removeWhenFinished) fs::remove(r.file.parent_path() / RunRecording::kOfferedMarkName, ec);
}

// The input step of a frame: the recorder keeps what it applies; a replay puts
// the recorded events (and the recorded focus and view changes) in its place.
void OnFrameSource(Input::FrameEvents& events) {
    State& s = S();
    if (s.rep.playing && s.rep.current) {
        events = s.rep.current->events;
        if (s.rep.current->focus) AppStateEvents::OnAppStateChanged.Raise(*s.rep.current->focus);
    }
}

void OnFrameTap(const Input::FrameEvents& events) {
    Recorder& r = S().rec;
    if (!r.frameOpen) return;
    r.frame.events = events;
    RecordedView view = CurrentView();
    if (view != r.lastView) {
        r.frame.view = view;
        r.lastView = view;
    }
}

} // namespace

// [SECTION] Set-up

void ApplyPlayOptions(const CommandLine& options) {
    Session& session = CurrentSession();
    session.headless = options.headless;
    session.map = options.map;
    session.startSkills = options.skills;
    session.firstBossFight = {};
    if (options.bossAt) session.firstBossFight.time = float(*options.bossAt);
    session.firstBossFight.bosses = options.bosses;
    session.miniBosses = options.miniBosses;
    // hero: who steers the hero in the run scene (the run scene picks idle for a headless run)
    HeroBot::SetRequestedMode(options.bot.empty() ? HeroBotMode::None
                                                  : ParseHeroBotMode(options.bot).value_or(HeroBotMode::None));
    // offers: who answers the level-up screen (the run scene picks random for a headless run)
    UI_Select_Skill::SetRequestedPolicy(options.pick.empty()
                                            ? SkillPickPolicy::None
                                            : ParseSkillPickPolicy(options.pick).value_or(SkillPickPolicy::None));
    // screens: how a bot answers the revive offer
    UI_Revive::requestedPolicy = ParseRevivePolicy(options.revive).value_or(RevivePolicy::CoinThenAd);
    Cheats::SetEnabled(options.cheats);
    PlayerBase::SetUndying(options.undying);
    // services: the test-advert switch, on the live object too (the advert stand-in's fill is fixed when it starts)
    if (options.testAds) {
        ServiceSettings::Current().switches.testAds = true;
        if (RootManager* root = RootManager::Instance()) root->isTestAds = true;
    }
}

std::vector<std::string> PlayArguments(const std::vector<std::string>& args) {
    // Options that change play, and whether each takes a value.
    static const std::pair<std::string_view, bool> kPlay[] = {
        {"--map", true},        {"--seed", true},      {"--bot", true},       {"--pick", true},
        {"--revive", true},     {"--skills", true},    {"--boss-at", true},   {"--bosses", true},
        {"--minibosses", true}, {"--ads", true},       {"--test-ads", false}, {"--full-coin", false},
        {"--cheats", false},    {"--headless", false}, {"--undying", false},
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i)
        for (auto& [name, takesValue] : kPlay)
            if (args[i] == name) {
                out.push_back(args[i]);
                if (takesValue && i + 1 < args.size()) out.push_back(args[++i]);
                break;
            }
    return out;
}

void RunRecording::Install(Engine& engine, std::string dataHash, std::vector<std::string> playArgs) {
    State& s = S();
    s.engine = &engine;
    s.dataHash = std::move(dataHash);
    s.playArgs = std::move(playArgs);
    Input::SetFrameSource(OnFrameSource);
    Input::SetFrameTap(OnFrameTap);
    // The result is the end of the run's record.
    s.result = UI_Win_Lose::OnResultShown.Subscribe([] {
        if (S().rec.frameOpen) S().rec.finishing = true;
    });
    // Another scene in place of the run: the player left it (its progress is lost, as the pause
    // screen warns), so there is nothing to continue. Only a process that stops mid-run leaves a record.
    s.scenes = SceneManager::OnSceneLoaded.Subscribe([](int index) {
        S().lastScene = index;
        if (index != kRunScene && S().rec.writer) CloseRecord(true);
    });
}

void RunRecording::Uninstall() {
    CloseRecord(false);
    Input::SetFrameSource(nullptr);
    Input::SetFrameTap(nullptr);
    if (UtilGame::InReplayView()) UtilGame::EndReplayView(false);
    ClearView();
    State& s = S();
    s.result = {};
    s.scenes = {};
    s.rep = Replayer{};
    s.rec = Recorder{};
    s.engine = nullptr;
}

const std::string& RunRecording::DataHash() { return S().dataHash; }

void RunRecording::RecordRunsTo(fs::path file, bool removeWhenFinished) {
    Recorder& r = S().rec;
    r.file = std::move(file);
    r.armed = true;
    r.removeWhenFinished = removeWhenFinished;
}

void RunRecording::ReplayNextRun(LoadedRunRecord record) { S().rep.record = std::move(record); }

std::vector<std::string> RunRecording::RecordedArguments(const LoadedRunRecord& record) {
    std::vector<std::string> args;
    for (const json& a : record.header.run.value("args", json::array()))
        if (a.is_string()) args.push_back(a.get<std::string>());
    return args;
}

bool RunRecording::RecordedHeadless(const LoadedRunRecord& record) {
    return record.header.run.value("headless", false);
}

RecordedView RunRecording::RecordedStartView(const LoadedRunRecord& record) {
    return ViewFrom(record.header.run.value("view", json::object()));
}

// [SECTION] The loop's hooks

void RunRecording::OnRunSceneBuilding() {
    State& s = S();
    if (!s.engine) return;
    // Whatever was held when the run began is let go on both sides.
    Input::Settle();
    ServiceQueue::Settle();
    if (s.rep.record) {
        ApplyStartState(s.rep.record->header.run);
        s.rep.playing = true;
        s.rep.next = 0;
        return;
    }
    if (s.rec.armed) StartRecording();
}

void RunRecording::PrepareReplayScene(Engine& engine) {
    State& s = S();
    if (s.rep.record && !s.rep.record->header.run.value("first_scene", true)) {
        EnsurePersistentObjects();
        for (int i = 0; i < kWarmUpFrames; ++i)
            engine.Frame(1.0 / 60.0);
    }
    SceneManager::LoadSceneImmediate(kRunScene);
}

std::optional<double> RunRecording::BeginFrame(double measured) {
    State& s = S();
    if (s.rep.playing) {
        if (!s.rep.record || s.rep.next >= s.rep.record->frames.size()) {
            s.rep.current = nullptr;
            return std::nullopt;
        }
        s.rep.current = &s.rep.record->frames[s.rep.next++];
        if (s.rep.current->view) ApplyView(*s.rep.current->view);
        return s.rep.current->realDelta;
    }
    if (s.rec.writer && !s.rec.writer->Failed()) {
        s.rec.frameOpen = true;
        s.rec.frame = RecordedFrame{};
        s.rec.frame.realDelta = measured;
        if (s.rec.focus) {
            s.rec.frame.focus = s.rec.focus;
            s.rec.focus.reset();
        }
    }
    return measured;
}

void RunRecording::EndFrame() {
    Recorder& r = S().rec;
    if (!r.frameOpen) return;
    r.writer->AddFrame(r.frame);
    r.frame = RecordedFrame{};
    if (r.finishing) CloseRecord(true);
}

bool RunRecording::Replaying() { return S().rep.playing; }

void RunRecording::NoteFocus(bool focused) {
    // Raised while the events are pumped, before the input step: it belongs to the frame begun.
    Recorder& r = S().rec;
    if (r.frameOpen)
        r.frame.focus = focused;
    else if (r.writer)
        r.focus = focused;
}

size_t RunRecording::ReplayFrameCount() { return S().rep.record ? S().rep.record->frames.size() : 0; }
size_t RunRecording::ReplayFramesPlayed() { return S().rep.next; }

// [SECTION] Resume

std::optional<ResumeOffer> RunRecording::FindResumeOffer(const fs::path& profileDir) {
    std::error_code ec;
    fs::path file = profileDir / kProfileRecordName;
    if (!fs::exists(file, ec)) return std::nullopt;
    uint64_t size = fs::file_size(file, ec);
    fs::path mark = profileDir / kOfferedMarkName;
    // Offered once: a record of the same size was offered before (the player
    // answered, or the game was killed again before the run went on).
    if (std::ifstream in(mark); in) {
        uint64_t offered = 0;
        if (in >> offered && offered == size) return std::nullopt;
    }
    RunRecordRead read = RunRecord::Read(file, kGameVersion, S().dataHash, true);
    if (!read.record || read.record->frames.empty()) {
        // A record no game can continue is kept aside for a bug report, never offered again.
        fs::path aside = file;
        aside += ".refused";
        fs::rename(file, aside, ec);
        Log::Error("The cut-off run cannot be continued: " +
                   (read.record ? file.string() + ": no whole frame" : read.message));
        return std::nullopt;
    }
    std::ofstream(mark) << size << "\n";
    ResumeOffer offer;
    offer.file = file;
    offer.map = read.record->header.run.value("map", 0);
    offer.clockSeconds = int(read.record->lastNote.value_or(0));
    return offer;
}

bool RunRecording::StartResume(const ResumeOffer& offer, bool keep) {
    State& s = S();
    RunRecordRead read = RunRecord::Read(offer.file, kGameVersion, s.dataHash);
    if (!read.record) {
        Log::Error("The cut-off run cannot be continued: " + read.message);
        return false;
    }
    // The run plays on as it was started: its bot, its boss fight, its switches.
    ParseResult recorded = ParseCommandLine(RecordedArguments(*read.record));
    if (!recorded.options) {
        Log::Error("The cut-off run cannot be continued: " + offer.file.string() + ": " + recorded.error);
        return false;
    }
    recorded.options->headless = false;
    ApplyPlayOptions(*recorded.options);
    s.rep.record = std::move(read.record);
    s.rep.resume = true;
    s.rep.keep = keep;
    s.rep.file = offer.file;
    return true;
}

void RunRecording::OfferResume(const ResumeOffer& offer) {
    Trace::Emit("resume_offered", {{"map", offer.map}, {"seconds", offer.clockSeconds}});
    auto* ui = GameObject::Create("UI_Continue_Run")->AddComponent<UI_Continue_Run>();
    ui->map = offer.map;
    ui->clockSeconds = offer.clockSeconds;
    ui->onAnswer = [offer](bool keep) {
        if (!StartResume(offer, keep)) UI_Continue_Run::HideProgress();
    };
}

bool RunRecording::ResumePending() { return S().rep.resume && S().rep.record && !S().rep.playing; }

void RunRecording::RunResume(Engine& engine, const std::function<void(float)>& progress) {
    State& s = S();
    if (!ResumePending()) return;
    // The run plays with the arguments it was started with.
    s.rec.armed = false;
    SceneManager::LoadSceneImmediate(kRunScene);
    auto render = engine.Hooks().render;
    engine.Hooks().render = nullptr; // the replayed frames are not drawn: only the progress is
    const double started = Platform::Now();
    double lastDrawn = started;
    HandleFireBase::SetMuted(true); // the cut-off run sent its events as it went
    const size_t total = std::max<size_t>(1, s.rep.record->frames.size());
    while (!Platform::QuitRequested()) {
        std::optional<double> dt = BeginFrame(0);
        if (!dt) break;
        engine.Frame(*dt);
        if (Platform::Now() - lastDrawn >= kProgressSeconds) {
            if (progress) progress(float(s.rep.next) / float(total));
            if (render) DrawProgressOnly(render);
            lastDrawn = Platform::Now(); // after the drawing: a slow one must not be done every frame
        }
    }
    engine.Hooks().render = render;
    HandleFireBase::SetMuted(false);
    if (progress) progress(1.0f);
    // How long the player waited for the run: the figure to keep small.
    const double waited = Platform::Now() - started;
    Report::Set("resume", {{"frames", s.rep.next}, {"wall_seconds", std::round(waited * 1000.0) / 1000.0}});
    Log::Info("Resume: " + std::to_string(s.rep.next) + " frames played again in " + std::to_string(waited) + " s");

    // The hand-over. The profile takes what the replay saved: the same values
    // the cut-off run had saved by then, so saving them again counts nothing twice.
    UtilGame::EndReplayView(true);
    uint64_t wholeBytes = s.rep.record->wholeBytes;
    bool keep = s.rep.keep;
    fs::path file = s.rep.file;
    s.rep = Replayer{};
    ClearView();
    s.rec.armed = true;
    s.rec.file = file;
    s.rec.removeWhenFinished = true;
    if (keep) {
        // The run goes on in the same record, from its last whole frame.
        std::string error;
        s.rec.writer = RunRecordWriter::Continue(file, wholeBytes, error);
        if (!s.rec.writer) Log::Error("The continued run is not recorded: " + error);
        s.rec.lastView = std::nullopt;
        ListenToTheRun();
        // Paused, as the player's Escape would: the press is recorded with the first frame played.
        Input::Inject(InputEvent::KeyDown(KeyCode::Escape));
        Input::Inject(InputEvent::KeyUp(KeyCode::Escape));
        Trace::Emit("resumed");
    } else {
        std::error_code ec;
        fs::remove(file, ec);
        fs::remove(file.parent_path() / kOfferedMarkName, ec);
        // Ended as the hero's last fall would end it: the result, its coins and its count, once.
        if (GameplayManager* run = GameplayManager::Instance()) run->OnPlayerCancelRevive();
    }
}

} // namespace horde
