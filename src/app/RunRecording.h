#pragma once
// Recording runs and playing them back: the run scene's start state and every
// frame's length and input go into a record (platform/replay/RunRecord.h), and
// a replay starts a run from the same state and feeds it the same frames, so
// that it plays exactly as the recorded run did, trace line for trace line.
//
// A record starts as the run scene is built and ends at the run's result. What
// the run reads from outside the frame is put in the header or settled the same
// way on both sides: the random source's state, the clocks (times, frame number
// and fixed-step phase), the camera's and the canvas's sizes, the gamepads'
// sticks, the profile's values (a replay reads them from the record and writes
// nothing to the disk), the play-changing arguments, and the service queue
// (whatever the outside services owe is answered at the start of the run).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/replay/RunRecord.h"

namespace horde {

class Engine;

// The version a record names: a record made by another build may play another game.
// Raise it with every change to how the game plays.
inline constexpr const char* kGameVersion = "0.20.0";

// What the home screen offers when a run was cut off.
struct ResumeOffer {
    std::filesystem::path file;
    int map = 0;
    int clockSeconds = 0; // how far the run got, by its clock
};

class RunRecording {
public:
    // The profile folder's record of the window's current run, and the mark
    // that says its offer was shown (with the record's size then).
    static constexpr const char* kProfileRecordName = "run.record";
    static constexpr const char* kOfferedMarkName = "run.record.offered";

    // [SECTION] Set-up by the launch
    // `playArgs`: the arguments that change play (PlayArguments), kept in each record.
    static void Install(Engine& engine, std::string dataHash, std::vector<std::string> playArgs);
    static void Uninstall();
    static const std::string& DataHash();
    // Every run from now on is recorded into `file`; with removeWhenFinished a
    // run that reaches its result leaves no record (the window's own records).
    static void RecordRunsTo(std::filesystem::path file, bool removeWhenFinished);
    // The next run scene built plays this record (--replay).
    static void ReplayNextRun(LoadedRunRecord record);
    // The arguments a record's run was started with.
    static std::vector<std::string> RecordedArguments(const LoadedRunRecord& record);
    static bool RecordedHeadless(const LoadedRunRecord& record);
    static RecordedView RecordedStartView(const LoadedRunRecord& record);

    // [SECTION] Resume
    // The profile folder's record of a run that did not finish and was not
    // offered before; marks it offered. Records that cannot be played are set
    // aside with a log line saying why.
    static std::optional<ResumeOffer> FindResumeOffer(const std::filesystem::path& profileDir);
    // The player answered the offer: the run is replayed behind the progress
    // bar, then handed over paused (keep) or ended as a loss (!keep).
    static bool StartResume(const ResumeOffer& offer, bool keep);
    // Puts the offer on the home screen; its answer starts the resume.
    static void OfferResume(const ResumeOffer& offer);
    static bool ResumePending();
    // Plays the pending resume to its end; `progress` is called now and then with 0..1.
    static void RunResume(Engine& engine, const std::function<void(float)>& progress);

    // [SECTION] The loop's hooks
    // The run scene's builder calls this before it makes anything.
    static void OnRunSceneBuilding();
    // A replay of a run started from the home screen builds the persistent
    // objects and lets them start before the run, as the home screen had.
    static void PrepareReplayScene(Engine& engine);
    // Before each frame: the length to play (a replay's recorded one), or none when the replay is over.
    static std::optional<double> BeginFrame(double measured);
    static void EndFrame();
    static bool Replaying();
    // The window's focus changed (the launch hears it; a replay plays the recorded changes instead).
    static void NoteFocus(bool focused);
    static size_t ReplayFrameCount();
    static size_t ReplayFramesPlayed();
};

// Sets what the arguments that change play ask for (the session's run, the
// bot and its answers, the developer and advert switches): at launch, and
// again for a continued run, from its record.
void ApplyPlayOptions(const CommandLine& options);

// The command-line arguments among `args` that change how a run plays, in their order.
std::vector<std::string> PlayArguments(const std::vector<std::string>& args);

} // namespace horde
