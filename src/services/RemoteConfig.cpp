/*
 * Holds settings as text in three maps: defaults, fetched and active. Fetch reads the file at once
 * and delivers the outcome later, Activate copies the fetched values over the active ones, and
 * GetString looks in the active map before the defaults. A fetched value therefore has no effect
 * until Activate is called after the answer. The parsers at the end turn such text into whole
 * numbers.
 */
#include "services/RemoteConfig.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "services/ServiceQueue.h"

namespace horde {
namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The file's values as text, or why it cannot be used.
bool ReadValues(const std::filesystem::path& file, std::map<std::string, std::string>& out, std::string& why) {
    std::ifstream in(file);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With the last argument false, bad JSON gives a discarded value instead of throwing.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) {
        why = "is not JSON";
        return false;
    }
    if (!root.is_object()) {
        why = "must hold one object of key -> value";
        return false;
    }
    for (auto& [key, value] : root.items()) {
        if (value.is_string())
            out[key] = value.get<std::string>();
        else if (value.is_number_integer())
            out[key] = std::to_string(value.get<long long>());
        else if (value.is_number() || value.is_boolean())
            out[key] = value.dump();
        else {
            // One null, array or nested object refuses the whole file. Keys already put in `out`
            // do not matter, as Fetch ignores the values of a failed read.
            why = "\"" + key + "\" must be a string, a number or true/false";
            return false;
        }
    }
    return true;
}

} // namespace

void LocalRemoteConfig::Fetch(double, std::function<void()> done) {
    // Read now, answer later: the answer is what the server held when asked.
    std::map<std::string, std::string> values;
    std::string why;
    std::error_code ec;
    bool ok = true;
    // A missing file leaves ok true and the map empty, so after Activate every key falls back to
    // its default.
    if (std::filesystem::exists(m_file, ec)) ok = ReadValues(m_file, values, why);
    std::weak_ptr<bool> alive = m_alive;
    ServiceQueue::Post(m_delay, [this, alive, ok, why, values = std::move(values), done = std::move(done)]() mutable {
        // Has to come before any member is touched: `this` is a plain pointer, and only m_alive
        // tells whether it still points to an object.
        if (alive.expired()) return; // the configuration it was for is gone
        if (ok) {
            m_status = FetchStatus::Success;
            m_fetched = std::move(values);
        } else {
            m_status = FetchStatus::Failure;
            Log::Error("Remote config: the fetch failed: " + m_file.string() + " " + why);
        }
        // Runs after a failure too, with the status already set for the caller to read.
        if (done) done();
    });
}

// Replaces the whole map, so a key missing from the latest fetch returns to its default.
void LocalRemoteConfig::Activate() { m_active = m_fetched; }

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    if (auto it = m_active.find(key); it != m_active.end()) return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return {};
}

std::optional<int> ParseWholeNumber(const std::string& text) {
    std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    int value = 0;
    const char* end = t.data() + t.size();
    auto r = std::from_chars(t.data(), end, value);
    // Refuses overflow and leftovers: "12abc" and "5.0" stop before the end. "-3" is accepted,
    // "+3" is not.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> ParseRunCounts(const std::string& text) {
    std::vector<int> out;
    size_t from = 0;
    while (true) {
        size_t comma = text.find(',', from);
        std::optional<int> n = ParseWholeNumber(text.substr(from, comma == std::string::npos ? comma : comma - from));
        // One bad piece refuses the whole list. "2,,6" and "2," both contain an empty piece and
        // give none.
        if (!n) return std::nullopt;
        out.push_back(*n);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

} // namespace horde
