#pragma once
// Where the data files live, and the list of checks run by `horde --check-data`.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataFile.h"

namespace horde {

// Every subsystem that owns data files registers a check here; --check-data
// runs them all. Register explicitly at start-up rather than from static
// initialisers: the linker drops unreferenced objects of a static library, and
// their registrations with them.
class DataCatalog {
public:
    using Check = std::function<std::vector<DataError>(const std::filesystem::path& dataDir)>;

    static DataCatalog& Global();

    // A second check under the same name replaces the first.
    void RegisterCheck(std::string name, Check check);
    // What a warning check finds is worth a look but does not stop the game:
    // data that is right but names something not built yet. Same naming rule.
    void RegisterWarningCheck(std::string name, Check check);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    // Runs every check in registration order and returns all their errors.
    std::vector<DataError> CheckAll(const std::filesystem::path& dataDir) const;
    // Runs every warning check in registration order and returns what they found.
    std::vector<DataError> WarnAll(const std::filesystem::path& dataDir) const;
    // For `horde --check-data`: logs each error, each warning ("warning: ...")
    // and a summary line, and returns the process exit code (0 when no check
    // found an error; warnings do not count).
    int RunCheckCommand(const std::filesystem::path& dataDir) const;

private:
    using Checks = std::vector<std::pair<std::string, Check>>;
    static void Put(Checks& into, std::string name, Check check);
    static std::vector<DataError> RunAll(const Checks& checks, const std::filesystem::path& dataDir);

    Checks m_checks;
    Checks m_warningChecks;
};

// Finds the data/ folder: <exe dir>/data, then <exe dir>/../share/horde/data
// (installed layout), then the source tree the build came from. Returns an
// empty path, after logging where it looked, when none exists.
std::filesystem::path FindDataDir(const char* argv0);
// The same with the executable's folder given directly (tests, and callers
// that already know it).
std::filesystem::path FindDataDirFrom(const std::filesystem::path& exeDir);

} // namespace horde
