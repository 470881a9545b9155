#pragma once
// The run's trace and report. The trace is one JSON object per line for each
// game event: {"t": game seconds, "f": frame, "ev": name, ...fields}. The
// report is one JSON object written when the program ends; subsystems add
// their own keys to it as the run goes. Both cost nothing when not asked for.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace horde {

class Trace {
public:
    static bool Open(const std::filesystem::path& file); // false (and a log line) when it cannot be written
    static void Close();
    static bool Enabled();
    // fields must be a JSON object (or null for none). Emit writes nothing when
    // no trace is open, but its fields are built by the caller before the
    // call: a caller on a path that runs in play asks Enabled() first, so a run
    // without a trace builds no JSON at all.
    static void Emit(std::string_view event, const nlohmann::json& fields = nullptr);
    // Events kept in memory as well, for tests that read the trace back.
    static void KeepInMemory(bool keep);
    static const std::vector<nlohmann::json>& Kept();
    static void ClearKept();
};

class Report {
public:
    static nlohmann::json& Data();
    static void Set(std::string_view key, nlohmann::json value);
    static void Clear();
    static bool Write(const std::filesystem::path& file);
};

} // namespace horde
