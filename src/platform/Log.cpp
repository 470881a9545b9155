/*
 * Passes each line to the installed sink, or to standard error when there is none. The quiet flag
 * is tested only after the sink, so a sink receives normal lines even in a quiet run.
 */
#include "platform/Log.h"

#include <cstdio>

namespace horde::Log {
namespace {
Sink g_sink;
bool g_quiet = false;

void Write(LogLevel level, std::string_view line) {
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    if (level == LogLevel::Normal && g_quiet) return;
    // The precision bounds the read, as a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", int(line.size()), line.data());
}
} // namespace

bool InfoEnabled() { return g_sink || !g_quiet; }
void Info(std::string_view line) { Write(LogLevel::Normal, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }
Sink SetSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}
void SetQuiet(bool quiet) { g_quiet = quiet; }
} // namespace horde::Log
