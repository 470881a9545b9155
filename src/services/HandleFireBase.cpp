#include "services/HandleFireBase.h"

#include <fstream>

#include "platform/Log.h"

namespace horde {
namespace {
std::filesystem::path& Output() {
    static std::filesystem::path p;
    return p;
}
} // namespace

void HandleFireBase::SetOutput(const std::filesystem::path& file) { Output() = file; }

void HandleFireBase::LogEvent(const std::string& name, const nlohmann::json& params) {
    if (Output().empty()) return;
    std::ofstream out(Output(), std::ios::app);
    if (!out) {
        Log::Error("Analytics: cannot write " + Output().string());
        return;
    }
    out << nlohmann::json{{"event", name}, {"params", params}}.dump() << '\n';
}

void HandleFireBase::LogPlayerDie(int mapIndex, int minutes) {
    LogEvent("player_die", {{"map", mapIndex}, {"minutes", minutes}});
}
void HandleFireBase::LogPlayerDieLevel(int mapIndex, int level) {
    LogEvent("player_die_level", {{"map", mapIndex}, {"level", level}});
}
void HandleFireBase::LogPlayerDieSkill(int mapIndex, const std::string& skill, int level) {
    LogEvent("player_die_skill", {{"map", mapIndex}, {"skill", skill}, {"level", level}});
}
void HandleFireBase::LogPlayerExit(int mapIndex, int minutes) {
    LogEvent("player_exit", {{"map", mapIndex}, {"minutes", minutes}});
}

} // namespace horde
