/*
 * Gives the storage tests a disposable folder, captured error lines, a second route into the
 * database file and typed sample values. A test usually writes through the store, looks at or
 * edits the same file through a raw SQLite connection, then reads through the store again and
 * checks the captured errors. The folder, the log sink and the connection are each released by a
 * destructor, so a test that stops early still cleans up.
 */
#include "storage/StorageTestSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <unistd.h>

namespace horde::storagetest {

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_path =
        fs::temp_directory_path() / ("horde-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left behind by a run that was killed may already have
    // this name.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The overload with an error code does not throw when the removal fails; an exception leaving
    // a destructor would end the test process.
    fs::remove_all(m_path, ec);
}

std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> SetAsideNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

LogCatcher::LogCatcher() {
    // The sink holds this, so the catcher must stay in place while installed, and nested catchers
    // must end in reverse order to restore the right sink. Lines below Error level are dropped,
    // not passed on.
    m_previous = Log::SetSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) m_errors.emplace_back(line);
    });
}

LogCatcher::~LogCatcher() { Log::SetSink(std::move(m_previous)); }

std::size_t LogCatcher::ErrorsMentioning(std::string_view text) const {
    return std::size_t(std::count_if(m_errors.begin(), m_errors.end(),
                                     [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

RawDb::RawDb(const fs::path& file) {
    // No CREATE: the tests only ever edit a file the store wrote.
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It carries the message, so that
        // is copied before the handle is closed; a null handle means SQLite could not allocate
        // one.
        m_error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

RawDb::~RawDb() { sqlite3_close(m_db); }

std::vector<RawDb::Row> RawDb::Query(const std::string& sql, const std::vector<Param>& params) {
    std::vector<Row> rows;
    m_error.clear();
    if (!m_db) {
        m_error = "not open";
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr);
    // SQLite numbers parameters from 1, so params[0] fills ?1. The first failed bind ends this
    // loop and also keeps the statement from being stepped.
    for (std::size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
        const int index = int(i) + 1;
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            rc = sqlite3_bind_text64(stmt, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (const auto* integer = std::get_if<std::int64_t>(&params[i])) {
            rc = sqlite3_bind_int64(stmt, index, *integer);
        } else {
            rc = sqlite3_bind_double(stmt, index, std::get<double>(params[i]));
        }
    }
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        Row row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // The text is fetched before its byte count, because fetching may convert the value:
            // the integer 120 becomes "120", 3 bytes.
            const unsigned char* text = sqlite3_column_text(stmt, c);
            row.emplace_back(
                text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, c)))
                     : std::string("<null>"));
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) m_error = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    return rows;
}

std::optional<std::string> RawDb::One(const std::string& sql, const std::vector<Param>& params) {
    std::vector<Row> rows = Query(sql, params);
    if (rows.empty() || rows[0].empty()) return std::nullopt;
    return rows[0][0];
}

std::string TestSecret() {
    // Fresh per test process and shared with forked children, like a secret
    // the game reads from its own settings once at start-up.
    static const std::string secret = [] {
        std::random_device device;
        std::string bytes(32, '\0');
        for (char& byte : bytes)
            byte = char(device() & 0xff);
        return bytes;
    }();
    return secret;
}

bool SameValue(const SettingValue& a, const SettingValue& b) {
    if (a.index() != b.index()) return false;
    // Comparing bits also makes a NaN equal to itself, which == would deny. The index check above
    // guarantees that b holds a float too.
    if (const float* x = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string Show(const SettingValue& value) {
    std::ostringstream out;
    out << SettingTypeName(TypeOf(value)) << " ";
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // A string of 40 bytes is shown whole; one of 41 is cut to 40 and followed by
                // "...(41 bytes)".
                out << '"' << (v.size() > 40 ? v.substr(0, 40) + "...(" + std::to_string(v.size()) + " bytes)" : v)
                    << '"';
            } else if constexpr (std::is_same_v<T, bool>) {
                out << (v ? "true" : "false");
            } else {
                out << v;
            }
        },
        value);
    return out.str();
}

SettingValue FallbackFor(SettingType type) {
    switch (type) {
    case SettingType::Int:
        return std::int32_t(-424242);
    case SettingType::Float:
        return -4242.5f;
    case SettingType::String:
        return std::string("<fallback>");
    case SettingType::Bool:
        return true;
    }
    return std::int32_t(0);
}

SettingValue FallbackOtherThan(const SettingValue& value) {
    // A bool has just two values, so a fixed fallback would match half the cases: a stored true
    // gets false here. The other types rely on the value not being the fixed fallback itself.
    if (const bool* flag = std::get_if<bool>(&value)) return !*flag;
    return FallbackFor(TypeOf(value));
}

} // namespace horde::storagetest
