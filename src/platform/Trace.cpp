/*
 * Holds the event trace and the end-of-run report in file-level state shared by the static
 * methods. Emit builds one JSON object per event and sends it to the open file, the in-memory list
 * or both. Report values gather in a separate object until Write dumps it.
 */
#include "platform/Trace.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"

namespace horde {
namespace {
std::ofstream g_trace;
bool g_keep = false;
std::vector<nlohmann::json> g_kept;
nlohmann::json g_report = nlohmann::json::object();
} // namespace

bool Trace::Open(const std::filesystem::path& file) {
    // Opening a stream that already has a file fails, so a second Open has to close the first one.
    g_trace.close();
    g_trace.open(file, std::ios::out | std::ios::trunc);
    if (!g_trace) {
        Log::Error("Cannot write the trace file " + file.string());
        return false;
    }
    return true;
}

void Trace::Close() {
    if (g_trace.is_open()) g_trace.close();
}

bool Trace::Enabled() { return g_trace.is_open() || g_keep; }

void Trace::Emit(std::string_view event, const nlohmann::json& fields) {
    if (!Enabled()) return;
    nlohmann::json line = nlohmann::json::object();
    // Rounded to the microsecond so that traces compare cleanly between runs.
    line["t"] = std::round(Time::timeAsDouble() * 1e6) / 1e6;
    line["f"] = Time::frameCount();
    line["ev"] = event;
    // Copied after the standard keys, so a field called t, f or ev replaces the standard value.
    // Null fields add nothing.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    if (g_trace.is_open()) g_trace << line.dump() << '\n';
    if (g_keep) g_kept.push_back(std::move(line));
}

void Trace::KeepInMemory(bool keep) { g_keep = keep; }
const std::vector<nlohmann::json>& Trace::Kept() { return g_kept; }
void Trace::ClearKept() { g_kept.clear(); }

nlohmann::json& Report::Data() { return g_report; }
void Report::Set(std::string_view key, nlohmann::json value) { g_report[std::string(key)] = std::move(value); }
void Report::Clear() { g_report = nlohmann::json::object(); }

bool Report::Write(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    if (!out) {
        Log::Error("Cannot write the report file " + file.string());
        return false;
    }
    out << g_report.dump(2) << '\n';
    // Closing flushes what is still buffered, so a failed last write shows in the returned result.
    out.close();
    return bool(out);
}

} // namespace horde
