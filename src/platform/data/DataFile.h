#pragma once
// Balancing data: JSON files under data/ read into typed records.
//
// A record loader walks the file with a DataReader and asks for what it needs;
// every problem becomes a DataError naming the file, the place in the file and
// what was wrong, e.g.
//     data/maps.json: maps[3].winTime: expected a number, got "abc"
// Readers never throw and never stop at the first problem: a bad value returns
// the fallback the loader gave, the error is recorded, and loading carries on
// so `horde --check-data` can list everything wrong in one go.
//
//     DataFile file = DataFile::Load(dataDir, "maps.json");
//     file.Root().Field("maps").ForEach([&](DataReader m) {
//         MapRecord r;
//         r.name = m.Field("name").String();
//         r.winTime = m.Field("winTime").FloatAtLeast(1, 600);
//         r.music = m.Optional("music").String("calm");
//         maps.push_back(r);
//     });
//     if (!file.Ok()) ... file.Errors() ...
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"

namespace horde {

struct DataError {
    std::string file;    // as shown to people: "data/maps.json"
    std::string path;    // inside the file: "maps[3].winTime"; empty for the file as a whole
    std::string message; // "expected a number, got \"abc\""
    int line = 0;        // 1-based, only for parse errors
    int column = 0;      // 1-based, in characters (not bytes), only for parse errors

    // "file: path: message", or "file: line L, column C: message" for parse errors.
    std::string ToString() const;
    bool operator==(const DataError&) const = default;
};

namespace detail {
struct DataFileState;
}

// One node of a JSON file plus where it sits, sharing the file's error list.
// A reader for something absent (a missing field, or anything below a value
// that was already reported) stays silent: its reads return the fallback and
// add no further errors, so one mistake gives one line.
class DataReader {
public:
    DataReader() = default; // detached: reads return fallbacks, errors go nowhere

    // --- Navigation ---
    // Records "missing field" if this is an object without `name`, or "expected
    // an object" if this is some other value.
    DataReader Field(std::string_view name) const;
    // Same as Field, but an absent field is fine (the reader is then absent).
    DataReader Optional(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Records "expected an array" or "missing element" as appropriate.
    DataReader Index(std::size_t i) const;
    // Number of elements of an array, or 0 for anything else. Does not record
    // errors, so a loop over Size() never notices a non-array: use ForEach.
    std::size_t Size() const;
    // Keys of an object (sorted); records "expected an object" for other values.
    std::vector<std::string> Keys() const;

    bool Exists() const { return m_node != nullptr; }
    // True for an object; records "expected an object" for any other value
    // that is present. Lets a loader skip a bad entry in one step instead of
    // asking each of its fields.
    bool ExpectObject() const;
    bool IsNull() const;
    bool IsArray() const;
    bool IsObject() const;
    bool IsString() const;
    bool IsNumber() const;

    // --- Values: a wrong type records "expected ..., got <value>" and returns the fallback ---
    float Float(float fallback = 0) const;
    double Double(double fallback = 0) const;
    // Whole numbers only: 2 and 2.0 read as 2, 2.5 is an error.
    int Int(int fallback = 0) const;
    bool Bool(bool fallback = false) const;
    std::string String(std::string_view fallback = {}) const;
    // [x, y] or {"x": .., "y": ..}
    Vector2 Vec2(Vector2 fallback = {}) const;

    // --- Values with a range (bounds included) ---
    int IntAtLeast(int min, int fallback = 0) const;
    int IntInRange(int min, int max, int fallback = 0) const;
    float FloatAtLeast(float min, float fallback = 0) const;
    float FloatAbove(float min, float fallback = 0) const; // strictly greater: durations, speeds
    float FloatInRange(float min, float max, float fallback = 0) const;

    // A name out of a fixed list; returns its index, or fallback after recording
    // `expected one of "a", "b", got "c"`.
    int OneOf(std::initializer_list<std::string_view> names, int fallback = 0) const;
    // The same for enums: OneOf<Kind>({{"melee", Kind::Melee}, {"ranged", Kind::Ranged}}, Kind::Melee)
    template <class E> E OneOf(std::initializer_list<std::pair<std::string_view, E>> choices, E fallback) const {
        std::vector<std::string_view> names;
        names.reserve(choices.size());
        for (const auto& c : choices)
            names.push_back(c.first);
        int i = OneOfNames(names, -1);
        return i < 0 ? fallback : (choices.begin() + i)->second;
    }

    // --- Walking ---
    // Calls f(DataReader) or f(size_t index, DataReader) for each element;
    // records "expected an array" for any other value that is present.
    template <class F> void ForEach(F&& f) const {
        std::size_t n = CheckedSize();
        for (std::size_t i = 0; i < n; ++i) {
            if constexpr (std::is_invocable_v<F&, std::size_t, DataReader>)
                f(i, Index(i));
            else
                f(Index(i));
        }
    }
    // Calls f(const std::string& key, DataReader) for each field of an object.
    template <class F> void ForEachField(F&& f) const {
        for (const std::string& key : Keys())
            f(key, Field(key));
    }
    // Records "unknown field" for every key not listed: catches typos such as
    // "winTme" that would otherwise silently fall back to a default.
    void AllowOnly(std::initializer_list<std::string_view> names) const;

    // A path to another file of the data folder, relative to it, such as
    // "waves/map_1.json". Records an error and returns the fallback for
    // anything that could reach outside the folder ("/etc/passwd",
    // "../x", "waves/../../x", "C:x"), or an empty one.
    std::string DataPath(std::string_view fallback = {}) const;
    // The same for a file the game opens: records "names <path>, which does
    // not exist" when the data folder the file was loaded from has no such
    // file. Text given to DataFile::Parse has no folder, so there only the
    // path itself is checked.
    std::string ExistingDataPath(std::string_view fallback = {}) const;

    // Records a problem found by the loader itself (duplicate id, bad reference...).
    // Long messages are shortened: quote names from the file with DataQuote.
    void Error(std::string message) const;

    const std::string& Path() const { return m_path; }
    const std::string& File() const;
    // Compact text of the value, shortened if long; "" when absent.
    std::string Describe() const;
    const nlohmann::json* Json() const { return m_node; }

private:
    friend class DataFile;
    DataReader(std::shared_ptr<detail::DataFileState> file, const nlohmann::json* node, std::string path);

    DataReader Child(std::string_view name, bool required) const;
    DataReader Absent(std::string path) const;
    std::size_t CheckedSize() const;
    int OneOfNames(const std::vector<std::string_view>& names, int fallback) const;
    int ReadInt(long long min, long long max, const std::string& wanted, int fallback) const;
    float ReadFloat(double min, double max, bool minOpen, const std::string& wanted, float fallback) const;
    void TypeError(std::string_view wanted) const;

    std::shared_ptr<detail::DataFileState> m_file;
    const nlohmann::json* m_node = nullptr;
    std::string m_path;
};

// One parsed file and the errors found in it so far (parse errors and those
// recorded by readers). Copies share the same file and error list.
class DataFile {
public:
    DataFile();
    // Reads <dataDir>/<relPath>; errors name it "data/<relPath>".
    static DataFile Load(const std::filesystem::path& dataDir, std::string_view relPath);
    // Parses text that did not come from a file (tests, generated data);
    // errors name it `displayName`.
    static DataFile Parse(std::string displayName, std::string_view text);

    // Absent if the file could not be read or parsed (that error is already recorded).
    DataReader Root() const;
    const std::vector<DataError>& Errors() const;
    bool Ok() const { return Errors().empty(); }
    const std::string& Name() const;

private:
    std::shared_ptr<detail::DataFileState> m_state;
};

// How deep objects and arrays may nest in a data file; the game's own files
// need a handful of levels.
inline constexpr std::size_t kMaxDataDepth = 64;

// Text from a data file in double quotes, shortened to a readable length
// (whole UTF-8 characters, "..." where it was cut): for error messages.
std::string DataQuote(std::string_view text);
// `text` cut to at most about `max` bytes, keeping its start and its end
// (whole UTF-8 characters) with " ... " between: every error line goes
// through this, so a huge value in a file never gives a huge line.
std::string ShortenForMessage(std::string text, std::size_t max);
// Whether `rel` names a place inside the data folder: relative, no "..",
// no backslash, no drive, no control characters, not empty.
bool IsDataRelativePath(std::string_view rel);

// How error paths spell a step into a field: `name` for plain keys, `["a.b"]`
// for keys that would be ambiguous after a dot.
std::string DataPathJoin(std::string_view parent, std::string_view key);
std::string DataPathIndex(std::string_view parent, std::size_t i);

} // namespace horde
