/*
 * Turns game events into named calls on the installed analytics service. Each LogPlayer function
 * builds a name and passes it to LogEvent, the one place where muting and a missing service are
 * checked. The service and the mute flag are static state, independent of the component. The
 * component only runs the dependency check at Start, enables collection when it succeeds, and
 * releases the service's app at quit.
 */
#include "services/HandleFireBase.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace horde {
namespace {
std::unique_ptr<IAnalyticsService>& TheService() {
    // A local static is built on first use, so the service can be set or asked for during the
    // start-up of other static objects.
    static std::unique_ptr<IAnalyticsService> service;
    return service;
}
std::string N(int v) { return std::to_string(v); }
} // namespace

// [SECTION] The service

void HandleFireBase::SetService(std::unique_ptr<IAnalyticsService> service) { TheService() = std::move(service); }

IAnalyticsService* HandleFireBase::Service() { return TheService().get(); }

namespace {
bool g_muted = false;
}
void HandleFireBase::SetMuted(bool muted) { g_muted = muted; }

void HandleFireBase::SetOutput(const std::filesystem::path& file) {
    // Either way the previous service is destroyed, so a pointer got earlier from Service() must
    // not be kept across this call.
    if (file.empty())
        SetService(nullptr);
    else
        SetService(std::make_unique<LocalAnalytics>(file));
}

// [SECTION] Events

void HandleFireBase::LogEvent(const std::string& name, const nlohmann::ordered_json& params) {
    // Muting covers events only; the user property set in OnDependencies does not pass through
    // here.
    if (g_muted) return;
    if (IAnalyticsService* s = Service()) s->LogEvent(name, params);
}

void HandleFireBase::LogPlayerWinMap(int map) { LogEvent("LEVEL_PLAY_" + N(map) + "_TOTAL_WIN"); }
void HandleFireBase::LogPlayerLoseMap(int map) { LogEvent("LEVEL_PLAY_" + N(map) + "_TOTAL_FAIL"); }
// The map number sits before DIE here and after it in the next two: map 3 at minute 7 gives
// PLAYER_3_DIE_7, while level 7 gives PLAYER_DIE_3_LEVEL_7.
void HandleFireBase::LogPlayerDie(int map, int minutes) { LogEvent("PLAYER_" + N(map) + "_DIE_" + N(minutes)); }
void HandleFireBase::LogPlayerDieLevel(int map, int level) { LogEvent("PLAYER_DIE_" + N(map) + "_LEVEL_" + N(level)); }
void HandleFireBase::LogPlayerDieSkill(int map, const std::string& skill, int level) {
    // The skill text goes in unchanged: map 2, skill Bow, level 4 gives PLAYER_DIE_2_SKILL_Bow_4.
    LogEvent("PLAYER_DIE_" + N(map) + "_SKILL_" + skill + "_" + N(level));
}
void HandleFireBase::LogPlayerExit(int map, int minutes) { LogEvent("PLAYER_EXIT_" + N(map) + "_GAME_" + N(minutes)); }
void HandleFireBase::LogPlayerQuit(int map, int seconds) { LogEvent("PLAYER_QUIT_" + N(map) + "_PAUSE_" + N(seconds)); }
void HandleFireBase::LogPlayerRevive(int map, int seconds) { LogEvent("PLAYER_" + N(map) + "_REVIVE_" + N(seconds)); }

// [SECTION] Life-cycle

void HandleFireBase::Start() {
    IAnalyticsService* s = Service();
    // Only the live singleton runs the check, so a duplicate cannot start a second one.
    if (!s || Instance() != this) return;
    // The answer comes later, when this component may already be destroyed; the handle then gives
    // null and the answer is ignored.
    Handle<HandleFireBase> self(this);
    s->CheckAndFixDependencies([self](DependencyStatus status) {
        if (HandleFireBase* h = self.Get()) h->OnDependencies(status);
    });
}

void HandleFireBase::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    dependencyChecked = true;
    Log::Info(std::string("FIREBASE STATUS: ") + DependencyStatusName(status));
    // Fetched again because the service may have been replaced or removed since Start asked it.
    IAnalyticsService* s = Service();
    if (status == DependencyStatus::Available) {
        if (s) {
            s->SetAnalyticsCollectionEnabled(true);
            s->SetUserProperty(kSignUpMethodProperty, "Google");
        }
    } else {
        // Events are still handed to the service; only the log says it is not ready.
        Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
    }
}

void HandleFireBase::OnApplicationQuit() {
    // The service stays installed, so an event logged after this still reaches it.
    if (IAnalyticsService* s = Service()) s->ReleaseDefaultApp();
}

HandleFireBase* HandleFireBase::Create() {
    if (HandleFireBase* live = Instance()) return live;
    return GameObject::Create("HandleFireBase")->AddComponent<HandleFireBase>();
}

} // namespace horde
