/*
 * Keeps two ordered lists of named checks, one for errors and one for warnings, runs them over a
 * data folder, and finds that folder. Both register calls go through Put and both runs through
 * RunAll, so the lists follow the same rules. RunCheckCommand runs the two lists, logs the
 * findings and turns the error count into an exit code. Checks have to be registered before a run
 * to take part in it.
 */
#include "platform/data/DataCatalog.h"

#include <cstring>
#include <exception>

#include "platform/Log.h"

#ifndef HORDE_SOURCE_DATA_DIR
#define HORDE_SOURCE_DATA_DIR ""
#endif

namespace horde {

namespace fs = std::filesystem;

DataCatalog& DataCatalog::Global() {
    // Built on the first call, so code that registers early still finds a constructed catalog.
    static DataCatalog catalog;
    return catalog;
}

// A replaced check keeps its old place: registering A, B, then A again runs the new A before B.
void DataCatalog::Put(Checks& into, std::string name, Check check) {
    for (auto& [existing, fn] : into) {
        if (existing == name) {
            fn = std::move(check);
            return;
        }
    }
    into.emplace_back(std::move(name), std::move(check));
}

void DataCatalog::RegisterCheck(std::string name, Check check) { Put(m_checks, std::move(name), std::move(check)); }

void DataCatalog::RegisterWarningCheck(std::string name, Check check) {
    Put(m_warningChecks, std::move(name), std::move(check));
}

// Looks at the error checks only; a name registered just as a warning check gives false.
bool DataCatalog::Has(std::string_view name) const {
    for (const auto& c : m_checks)
        if (c.first == name) return true;
    return false;
}

std::vector<std::string> DataCatalog::Names() const {
    std::vector<std::string> names;
    names.reserve(m_checks.size());
    for (const auto& c : m_checks)
        names.push_back(c.first);
    return names;
}

std::vector<DataError> DataCatalog::CheckAll(const fs::path& dataDir) const {
    // With an error_code, is_directory returns false instead of throwing, so a folder that cannot
    // be examined is reported like a missing one.
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dataDir, ec))
        return {
            DataError{dataDir.empty() ? std::string("data") : dataDir.generic_string(), "", "data folder not found"}};
    return RunAll(m_checks, dataDir);
}

std::vector<DataError> DataCatalog::WarnAll(const fs::path& dataDir) const {
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dataDir, ec)) return {}; // CheckAll says so, as an error
    return RunAll(m_warningChecks, dataDir);
}

std::vector<DataError> DataCatalog::RunAll(const Checks& checks, const fs::path& dataDir) {
    std::vector<DataError> all;
    for (const auto& [name, check] : checks) {
        // A check is game code and should not throw, but one that does must
        // not hide what the others find.
        try {
            std::vector<DataError> errors = check(dataDir);
            all.insert(all.end(), errors.begin(), errors.end());
        } catch (const std::exception& e) {
            // No file is known here, so the check's name goes into the message. This entry is all
            // a throwing check adds, because its own list never comes back.
            all.push_back(DataError{"", "", "data check \"" + name + "\" failed: " + e.what()});
        } catch (...) {
            all.push_back(DataError{"", "", "data check \"" + name + "\" failed"});
        }
    }
    return all;
}

// A missing folder gives one error and no warnings, so the result is 1.
int DataCatalog::RunCheckCommand(const fs::path& dataDir) const {
    std::vector<DataError> errors = CheckAll(dataDir);
    std::vector<DataError> warnings = WarnAll(dataDir);
    for (const DataError& e : errors)
        Log::Error(e.ToString());
    for (const DataError& w : warnings)
        Log::Info("warning: " + w.ToString());
    std::string warned =
        warnings.empty() ? std::string()
                         : ", " + std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings");
    // Success counts error checks, failure counts errors: 12 checks and one warning log "12 checks
    // passed, 1 warning".
    if (errors.empty()) {
        Log::Info("data check: " + std::to_string(m_checks.size()) + " checks passed" + warned);
        return 0;
    }
    Log::Error("data check: " + std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") + warned);
    return 1;
}

// The first existing candidate wins, so their order is the priority. An empty exeDir leaves out
// both places relative to the executable.
fs::path FindDataDirFrom(const fs::path& exeDir) {
    std::vector<fs::path> candidates;
    if (!exeDir.empty()) {
        candidates.push_back(exeDir / "data");
        candidates.push_back(exeDir / ".." / "share" / "horde" / "data");
    }
    if (std::strlen(HORDE_SOURCE_DATA_DIR) > 0) candidates.emplace_back(HORDE_SOURCE_DATA_DIR);

    std::string looked;
    for (const fs::path& c : candidates) {
        std::error_code ec;
        // Tidies the ".." by text alone: /usr/bin/../share/horde/data becomes
        // /usr/share/horde/data.
        if (fs::is_directory(c, ec)) return c.lexically_normal();
        if (!looked.empty()) looked += ", ";
        looked += c.lexically_normal().string();
    }
    Log::Error("data folder not found; looked in: " + looked);
    return {};
}

fs::path FindDataDir(const char* argv0) {
    std::error_code ec;
    fs::path exe;
    // argv[0] is only a path when it has a separator; a bare name was found
    // through PATH and says nothing about where the file is.
    if (argv0 && (std::strchr(argv0, '/') || std::strchr(argv0, '\\'))) {
        // canonical() follows a symlink such as /usr/bin/horde to the real install.
        exe = fs::canonical(argv0, ec);
        // canonical() needs the file to exist; absolute() does not, so a folder can still be
        // derived.
        if (ec) exe = fs::absolute(argv0, ec);
    }
#ifdef __linux__
    // Covers a null argv0 or a bare name; if the link cannot be read, exe stays empty.
    if (exe.empty()) exe = fs::read_symlink("/proc/self/exe", ec);
#endif
    return FindDataDirFrom(exe.empty() ? fs::path() : exe.parent_path());
}

} // namespace horde
