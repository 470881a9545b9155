#pragma once
// Helpers shared by the data-file tests: a scratch data folder and a log catcher.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/Log.h"

namespace horde::test {

// A fresh folder under the system temp dir, removed when the test ends.
class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("horde-datafiles-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes bytes exactly as given (no newline translation).
    void Write(const std::string& relPath, std::string_view text) const {
        std::filesystem::path p = m_path / relPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    std::filesystem::path m_path;
};

// Collects log lines while alive, then puts the previous sink back.
class LogCatcher {
public:
    LogCatcher() {
        m_previous = Log::SetSink([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors : infos).emplace_back(line);
        });
    }
    ~LogCatcher() { Log::SetSink(std::move(m_previous)); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> infos;

private:
    Log::Sink m_previous;
};

} // namespace horde::test
