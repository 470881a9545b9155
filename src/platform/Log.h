#pragma once
// The debug log: plain text lines at two levels. Lines go to standard error
// (and to the platform log on phones); tests can capture them.
#include <functional>
#include <string>
#include <string_view>

namespace horde {

enum class LogLevel { Normal, Error };

namespace Log {
// Whether a normal line would go anywhere. A line built on a busy path (every
// pickup, every hit) asks first, so a quiet run does not build text it drops.
bool InfoEnabled();
void Info(std::string_view line);
void Error(std::string_view line);
// Replaces where lines go; pass an empty function to restore standard error.
// Returns the previous sink so a test can put it back.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// Silences normal lines on standard error (headless runs are chatty); errors still show.
void SetQuiet(bool quiet);
} // namespace Log

} // namespace horde
