#pragma once
// Running the horde program from a test: its exit code and everything it
// printed, and the files it writes.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace horde::test {

struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// `environment`: NAME=value settings for this run only, e.g. "SDL_RENDER_DRIVER=software".
inline Outcome RunHorde(const std::string& args, const std::string& environment = "") {
    std::string command =
        (environment.empty() ? "" : "env " + environment + " ") + std::string(HORDE_BINARY) + " " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.output.append(buffer.data(), n);
    int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every event of a trace file, in order.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& p) {
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(p));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

// A copy of the shipped data folder that a test may change.
inline void CopyData(const std::filesystem::path& to) {
    std::filesystem::copy(HORDE_SOURCE_DATA_DIR, to, std::filesystem::copy_options::recursive);
}

} // namespace horde::test
