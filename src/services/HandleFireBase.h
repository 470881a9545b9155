#pragma once
// Analytics: the game's events, each sent by name to the analytics service.
// The service is installed at start-up (LocalAnalytics, writing
// analytics.jsonl in the profile folder); without one the events are dropped.
// The event functions are static so that a run built without the persistent
// object (tests, benchmarks) still reports; the object itself does the
// service's start-up check and its release at quit.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Singleton.h"
#include "services/AnalyticsService.h"

namespace horde {

class HandleFireBase : public Singleton<HandleFireBase> {
public:
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";

    // [SECTION] The service
    static void SetService(std::unique_ptr<IAnalyticsService> service); // null: events are dropped
    static IAnalyticsService* Service();
    // While muted, events are dropped: a run played again after a cut-off sent
    // its events the first time.
    static void SetMuted(bool muted);
    // A LocalAnalytics writing to `file`; an empty path drops events.
    static void SetOutput(const std::filesystem::path& file);

    // [SECTION] Events (each one event, named as the analytics catalogue builds it)
    static void LogEvent(const std::string& name,
                         const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    static void LogEventWithString(const std::string& name) { LogEvent(name); }
    static void LogPlayerWinMap(int map);                                      // LEVEL_PLAY_<map>_TOTAL_WIN
    static void LogPlayerLoseMap(int map);                                     // LEVEL_PLAY_<map>_TOTAL_FAIL
    static void LogPlayerDie(int map, int minutes);                            // PLAYER_<map>_DIE_<minutes>
    static void LogPlayerDieLevel(int map, int level);                         // PLAYER_DIE_<map>_LEVEL_<level>
    static void LogPlayerDieSkill(int map, const std::string& skill, int lvl); // PLAYER_DIE_<map>_SKILL_<skill>_<lvl>
    static void LogPlayerExit(int map, int minutes);                           // PLAYER_EXIT_<map>_GAME_<minutes>
    static void LogPlayerQuit(int map, int seconds);                           // PLAYER_QUIT_<map>_PAUSE_<seconds>
    static void LogPlayerRevive(int map, int seconds);                         // PLAYER_<map>_REVIVE_<seconds>

    // [SECTION] Life-cycle
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther; // until the check answers
    bool dependencyChecked = false;
    void Start() override;
    // The application is quitting: the service's default app is released.
    void OnApplicationQuit();

    static HandleFireBase* Create();

private:
    void OnDependencies(DependencyStatus status);
};

} // namespace horde
