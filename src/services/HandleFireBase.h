#pragma once
// Analytics. The local stand-in writes each event as one JSON line to
// analytics.jsonl in the profile folder.
// NOT YET: the events of the run screens (win, loss, revive, quit), remote configuration read from a file with its
// defaults, the review prompt after the configured run counts, and the build's switches (RootManager).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace horde {

class HandleFireBase {
public:
    static void SetOutput(const std::filesystem::path& file); // empty: events are dropped
    static void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

    static void LogPlayerDie(int mapIndex, int minutes);
    static void LogPlayerDieLevel(int mapIndex, int level);
    static void LogPlayerDieSkill(int mapIndex, const std::string& skill, int level);
    static void LogPlayerExit(int mapIndex, int minutes);
};

} // namespace horde
