#include "platform/data/DataFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace horde {

using nlohmann::json;

namespace {
// Anything quoted from a file is cut to this: a 50 MB name must give a line
// people can read, not a 50 MB one.
constexpr std::size_t kMaxErrorPath = 240;
constexpr std::size_t kMaxErrorMessage = 400;

// Bytes that are not UTF-8 (a parse error quotes what it read) are written
// as \xFF, so an error line is always text a terminal or a log can show.
std::string EscapeBadUtf8(std::string text) {
    auto sequenceLength = [&](std::size_t i) -> std::size_t {
        auto u = static_cast<unsigned char>(text[i]);
        std::size_t n = u < 0x80 ? 1 : (u >> 5) == 0x6 ? 2 : (u >> 4) == 0xE ? 3 : (u >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size() || (n == 2 && u < 0xC2)) return 0;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
        return n;
    };
    std::size_t i = 0;
    while (i < text.size() && sequenceLength(i) > 0)
        i += sequenceLength(i);
    if (i == text.size()) return text;
    std::string out = text.substr(0, i);
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (i < text.size()) {
        std::size_t n = sequenceLength(i);
        if (n > 0) {
            out.append(text, i, n);
            i += n;
        } else {
            auto u = static_cast<unsigned char>(text[i++]);
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}
} // namespace

namespace detail {
struct DataFileState {
    std::string name;
    std::filesystem::path folder; // the data folder it was loaded from; empty for parsed text
    json root;
    bool parsed = false;
    std::vector<DataError> errors;
    // path + '\0' + message of every error so far: a file with tens of
    // thousands of bad entries must still be checked in one pass, not in
    // time that grows with the square of its errors.
    std::unordered_set<std::string> seen;
    // Node address + what was wanted, for type errors already given.
    std::unordered_set<std::string> typeErrors;

    void Add(std::string path, std::string message, int line = 0, int column = 0) {
        // The same read can happen twice (a loader asking for two fields of a
        // value that is not an object); one line per problem is enough.
        path = ShortenForMessage(EscapeBadUtf8(std::move(path)), kMaxErrorPath);
        message = ShortenForMessage(EscapeBadUtf8(std::move(message)), kMaxErrorMessage);
        std::string key = path;
        key += '\0';
        key += message;
        if (!seen.insert(std::move(key)).second) return;
        errors.push_back(DataError{name, std::move(path), std::move(message), line, column});
    }
};
} // namespace detail

namespace {

constexpr std::size_t kMaxShownValue = 60;
// The sizes a number read as a float may have without bounds of its loader's own.
constexpr double kMaxDataMagnitude = 1e9;
constexpr double kMinDataMagnitude = 1e-9;

// Shortest text that reads back as the same float: bounds in messages should
// say 0.1, not 0.100000001490116.
std::string FormatFloat(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::string DescribeJson(const json& j) {
    // Replace rather than throw on bad UTF-8: an error message must never fail.
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() <= kMaxShownValue) return s;
    std::size_t cut = kMaxShownValue;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut; // keep UTF-8 whole
    return s.substr(0, cut) + "...";
}

bool IsPlainKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '.' || c == '[' || c == ']' || c == '"' || c == ' ') return false;
    }
    return true;
}

// nlohmann reports the byte offset; people want the line and the column as
// their editor shows it, which counts characters, not UTF-8 bytes.
void LineColumnAt(std::string_view text, std::size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        auto u = static_cast<unsigned char>(text[i]);
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((u & 0xC0) != 0x80) {
            ++column;
        }
    }
}

std::string ParseMessage(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
    // Keep the part after the position; we print our own position.
    std::size_t col = what.find(", column ");
    if (col != std::string::npos) {
        std::size_t colon = what.find(": ", col);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    std::size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Builds the document as nlohmann's own parser does, with two checks that
// parser does not make: an object naming the same key twice (nlohmann keeps
// the last, so the first value would vanish without a word) and nesting
// deeper than kMaxDataDepth (describing or copying such a value recurses once
// per level, and a few thousand levels overflow the stack).
class DocumentBuilder {
public:
    explicit DocumentBuilder(detail::DataFileState& state) : m_state(state) {}

    bool null() { return Put(json(nullptr)); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(json(v)); }
    bool string(json::string_t& v) { return Put(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        Frame& top = m_stack.back();
        if (top.node->contains(k)) {
            // Reported once per key and object; the later value is kept so
            // the rest of the file can still be checked.
            m_state.Add(DataPathJoin(PathOfOpen(), k), "the same key appears twice in this object");
        }
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        m_failed = true;
        int line = 0, column = 0;
        // The position counts the offending character itself (1-based).
        LineColumnAt(m_text, position > 0 ? position - 1 : 0, line, column);
        m_state.Add("", ParseMessage(e.what()), line, column);
        return false;
    }

    bool Run(std::string_view text) {
        m_text = text;
        bool ok = json::sax_parse(text.begin(), text.end(), this, json::input_format_t::json, true, false);
        return ok && !m_failed && m_hasRoot;
    }

private:
    struct Frame {
        json* node;
        std::string key; // the key whose value comes next, in an object
    };

    // Where the next value goes: the root, the end of the open array or the
    // pending key of the open object.
    json* Slot() {
        if (m_stack.empty()) {
            m_hasRoot = true;
            return &m_state.root;
        }
        Frame& top = m_stack.back();
        if (top.node->is_array()) {
            top.node->push_back(json());
            return &top.node->back();
        }
        return &(*top.node)[top.key];
    }

    bool Put(json&& value) {
        *Slot() = std::move(value);
        return true;
    }

    bool Open(json&& container) {
        if (m_stack.size() >= kMaxDataDepth) {
            m_failed = true;
            m_state.Add(PathOfNext(), "nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
            return false;
        }
        json* slot = Slot();
        *slot = std::move(container);
        // Safe to keep: an array only grows at its end while it is the open
        // container, and then nothing inside it is on the stack.
        m_stack.push_back(Frame{slot, {}});
        return true;
    }

    bool Close() {
        m_stack.pop_back();
        return true;
    }

    // The path of the innermost open container.
    std::string PathOfOpen() const { return PathUpTo(m_stack.size()); }
    // The path of the value about to be added to it.
    std::string PathOfNext() const {
        if (m_stack.empty()) return "";
        const Frame& top = m_stack.back();
        return top.node->is_array() ? DataPathIndex(PathOfOpen(), top.node->size())
                                    : DataPathJoin(PathOfOpen(), top.key);
    }
    // Every open container but the innermost is the parent of the next one:
    // its last element (array) or its pending key (object).
    std::string PathUpTo(std::size_t depth) const {
        std::string path;
        for (std::size_t i = 0; i + 1 < depth; ++i) {
            const Frame& f = m_stack[i];
            path = f.node->is_array() ? DataPathIndex(path, f.node->size() - 1) : DataPathJoin(path, f.key);
        }
        return path;
    }

    detail::DataFileState& m_state;
    std::string_view m_text;
    std::vector<Frame> m_stack;
    bool m_hasRoot = false;
    bool m_failed = false;
};

void ParseInto(detail::DataFileState& state, std::string_view text) {
    try {
        DocumentBuilder builder(state);
        state.parsed = builder.Run(text);
    } catch (const json::exception& e) {
        state.Add("", ParseMessage(e.what()));
    }
    if (!state.parsed) state.root = json();
}

const std::string kEmpty;

} // namespace

// ---------------------------------------------------------------------------
// DataError and paths

namespace {
// Steps back from `at` to the first byte of the UTF-8 character there.
std::size_t CharStart(std::string_view s, std::size_t at) {
    while (at > 0 && at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return at;
}
} // namespace

std::string ShortenForMessage(std::string text, std::size_t max) {
    if (text.size() <= max) return text;
    constexpr std::string_view kGap = " ... ";
    std::size_t keep = max > kGap.size() + 2 ? max - kGap.size() : 2;
    std::size_t head = CharStart(text, keep * 2 / 3);
    std::size_t tail = CharStart(text, text.size() - (keep - keep * 2 / 3));
    return text.substr(0, head) + std::string(kGap) + text.substr(tail);
}

std::string DataQuote(std::string_view text) {
    std::string quoted = "\"";
    if (text.size() <= kMaxShownValue) {
        quoted += text;
    } else {
        quoted += text.substr(0, CharStart(text, kMaxShownValue));
        quoted += "...";
    }
    quoted += '"';
    return quoted;
}

bool IsDataRelativePath(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    for (char c : rel)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return false;
    // Each step must go down: "..", and so any climb out, is refused whole.
    std::size_t start = 0;
    while (start <= rel.size()) {
        std::size_t slash = rel.find('/', start);
        if (slash == std::string_view::npos) slash = rel.size();
        if (rel.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string DataError::ToString() const {
    // Errors made by checks outside a DataReader quote what they like; the
    // line printed is still kept readable.
    std::string s = ShortenForMessage(EscapeBadUtf8(file), kMaxErrorPath);
    auto separate = [&] {
        if (!s.empty()) s += ": ";
    };
    if (line > 0) {
        separate();
        s += "line " + std::to_string(line) + ", column " + std::to_string(column);
    } else if (!path.empty()) {
        separate();
        s += ShortenForMessage(EscapeBadUtf8(path), kMaxErrorPath);
    }
    separate();
    s += ShortenForMessage(EscapeBadUtf8(message), kMaxErrorMessage);
    return s;
}

std::string DataPathJoin(std::string_view parent, std::string_view key) {
    std::string s(parent);
    if (IsPlainKey(key)) {
        if (!s.empty()) s += '.';
        s += key;
    } else {
        s += '[';
        s += json(std::string(key)).dump(-1, ' ', false, json::error_handler_t::replace);
        s += ']';
    }
    return s;
}

std::string DataPathIndex(std::string_view parent, std::size_t i) {
    std::string s(parent);
    s += '[';
    s += std::to_string(i);
    s += ']';
    return s;
}

// ---------------------------------------------------------------------------
// DataReader: navigation

DataReader::DataReader(std::shared_ptr<detail::DataFileState> file, const json* node, std::string path)
    : m_file(std::move(file)), m_node(node), m_path(std::move(path)) {}

DataReader DataReader::Absent(std::string path) const { return DataReader(m_file, nullptr, std::move(path)); }

void DataReader::TypeError(std::string_view wanted) const {
    if (!m_file || !m_node) return;
    // A loader reading a dozen fields of a value that is not an object asks
    // the same question a dozen times: answer the repeats before describing
    // the value again.
    std::string key(reinterpret_cast<const char*>(&m_node), sizeof m_node);
    key += wanted;
    if (!m_file->typeErrors.insert(std::move(key)).second) return;
    m_file->Add(m_path, "expected " + std::string(wanted) + ", got " + DescribeJson(*m_node));
}

DataReader DataReader::Child(std::string_view name, bool required) const {
    std::string path = DataPathJoin(m_path, name);
    if (!m_node) return Absent(std::move(path));
    if (!m_node->is_object()) {
        TypeError("an object");
        return Absent(std::move(path));
    }
    auto it = m_node->find(name);
    if (it == m_node->end()) {
        if (required && m_file) m_file->Add(path, "missing field");
        return Absent(std::move(path));
    }
    return DataReader(m_file, &*it, std::move(path));
}

DataReader DataReader::Field(std::string_view name) const { return Child(name, true); }
DataReader DataReader::Optional(std::string_view name) const { return Child(name, false); }

bool DataReader::Has(std::string_view name) const {
    return m_node && m_node->is_object() && m_node->find(name) != m_node->end();
}

DataReader DataReader::Index(std::size_t i) const {
    std::string path = DataPathIndex(m_path, i);
    if (!m_node) return Absent(std::move(path));
    if (!m_node->is_array()) {
        TypeError("an array");
        return Absent(std::move(path));
    }
    if (i >= m_node->size()) {
        if (m_file) m_file->Add(path, "missing element (the array has " + std::to_string(m_node->size()) + ")");
        return Absent(std::move(path));
    }
    return DataReader(m_file, &(*m_node)[i], std::move(path));
}

std::size_t DataReader::Size() const { return m_node && m_node->is_array() ? m_node->size() : 0; }

std::size_t DataReader::CheckedSize() const {
    if (!m_node) return 0;
    if (!m_node->is_array()) {
        TypeError("an array");
        return 0;
    }
    return m_node->size();
}

std::vector<std::string> DataReader::Keys() const {
    std::vector<std::string> keys;
    if (!m_node) return keys;
    if (!m_node->is_object()) {
        TypeError("an object");
        return keys;
    }
    keys.reserve(m_node->size());
    for (auto it = m_node->begin(); it != m_node->end(); ++it)
        keys.push_back(it.key());
    return keys;
}

bool DataReader::ExpectObject() const {
    if (!m_node) return false;
    if (!m_node->is_object()) TypeError("an object");
    return m_node->is_object();
}

bool DataReader::IsNull() const { return m_node && m_node->is_null(); }
bool DataReader::IsArray() const { return m_node && m_node->is_array(); }
bool DataReader::IsObject() const { return m_node && m_node->is_object(); }
bool DataReader::IsString() const { return m_node && m_node->is_string(); }
bool DataReader::IsNumber() const { return m_node && m_node->is_number(); }

void DataReader::AllowOnly(std::initializer_list<std::string_view> names) const {
    if (!m_node || !m_node->is_object() || !m_file) return;
    for (auto it = m_node->begin(); it != m_node->end(); ++it) {
        if (std::find(names.begin(), names.end(), std::string_view(it.key())) == names.end())
            m_file->Add(DataPathJoin(m_path, it.key()), "unknown field");
    }
}

std::string DataReader::DataPath(std::string_view fallback) const {
    if (!m_node) return std::string(fallback);
    if (!m_node->is_string()) {
        TypeError("a path inside the data folder");
        return std::string(fallback);
    }
    const std::string& rel = m_node->get_ref<const std::string&>();
    if (!IsDataRelativePath(rel)) {
        if (m_file) m_file->Add(m_path, "expected a path inside the data folder, got " + DescribeJson(*m_node));
        return std::string(fallback);
    }
    return rel;
}

std::string DataReader::ExistingDataPath(std::string_view fallback) const {
    std::string rel = DataPath(fallback);
    // A value DataPath refused is reported already; the fallback is the loader's own.
    bool fromFile = m_node && m_node->is_string() && IsDataRelativePath(m_node->get_ref<const std::string&>());
    if (!fromFile || !m_file || m_file->folder.empty()) return rel;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_file->folder / rel, ec))
        m_file->Add(m_path, "names " + ShortenForMessage(rel, 120) + ", which does not exist");
    return rel;
}

void DataReader::Error(std::string message) const {
    if (m_file) m_file->Add(m_path, std::move(message));
}

const std::string& DataReader::File() const { return m_file ? m_file->name : kEmpty; }

std::string DataReader::Describe() const { return m_node ? DescribeJson(*m_node) : std::string(); }

// ---------------------------------------------------------------------------
// DataReader: values

int DataReader::ReadInt(long long min, long long max, const std::string& wanted, int fallback) const {
    if (!m_node) return fallback;
    long long v = 0;
    bool whole = false;
    if (m_node->is_number_unsigned()) {
        auto u = m_node->get<unsigned long long>();
        whole = u <= static_cast<unsigned long long>(LLONG_MAX);
        v = whole ? static_cast<long long>(u) : LLONG_MAX;
    } else if (m_node->is_number_integer()) {
        v = m_node->get<long long>();
        whole = true;
    } else if (m_node->is_number_float()) {
        // 2.0 is a fine way to write 2; 2.5 is not.
        double d = m_node->get<double>();
        whole = std::isfinite(d) && std::trunc(d) == d && d > -9.2e18 && d < 9.2e18;
        if (whole) v = static_cast<long long>(d);
    }
    if (!whole || v < min || v > max) {
        TypeError(wanted);
        return fallback;
    }
    return static_cast<int>(v);
}

float DataReader::ReadFloat(double min, double max, bool minOpen, const std::string& wanted, float fallback) const {
    if (!m_node) return fallback;
    if (!m_node->is_number()) {
        TypeError(wanted);
        return fallback;
    }
    double d = m_node->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        TypeError(wanted == "a number" ? std::string("a number within float range") : wanted);
        return fallback;
    }
    // No tuning number is near float's limits; one that is (a speed of 3e38,
    // a duration of 1e-40) turns into infinities and NaN a few multiplications
    // later, far from the file that caused it. Explicit bounds beyond these
    // are for the loader to give.
    if (std::isinf(max) && std::fabs(d) > kMaxDataMagnitude) {
        if (m_file)
            m_file->Add(m_path, "expected " + wanted + " and at most 1e9 in size, got " + DescribeJson(*m_node));
        return fallback;
    }
    if (d != 0 && std::fabs(d) < kMinDataMagnitude) {
        if (m_file)
            m_file->Add(m_path,
                        "expected " + wanted + " and either 0 or at least 1e-9 in size, got " + DescribeJson(*m_node));
        return fallback;
    }
    // Compare as float: "0.1" in the file must pass FloatAtLeast(0.1f) even
    // though the double 0.1 is a hair below the float 0.1f.
    float v = static_cast<float>(d);
    if (v < min || v > max || (minOpen && v <= min)) {
        TypeError(wanted);
        return fallback;
    }
    return v;
}

float DataReader::Float(float fallback) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return ReadFloat(-inf, inf, false, "a number", fallback);
}

double DataReader::Double(double fallback) const {
    if (!m_node) return fallback;
    if (!m_node->is_number()) {
        TypeError("a number");
        return fallback;
    }
    double d = m_node->get<double>();
    if (std::fabs(d) > kMaxDataMagnitude) {
        if (m_file) m_file->Add(m_path, "expected a number at most 1e9 in size, got " + DescribeJson(*m_node));
        return fallback;
    }
    return d;
}

int DataReader::Int(int fallback) const {
    if (!m_node) return fallback;
    // A whole number too big for an int needs its own wording; "expected an
    // integer, got 3000000000" would be puzzling.
    bool whole = m_node->is_number_integer() ||
                 (m_node->is_number_float() && std::trunc(m_node->get<double>()) == m_node->get<double>());
    std::string wanted = whole ? "an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX)
                               : std::string("an integer");
    return ReadInt(INT_MIN, INT_MAX, wanted, fallback);
}

int DataReader::IntAtLeast(int min, int fallback) const {
    return ReadInt(min, INT_MAX, "an integer >= " + std::to_string(min), fallback);
}

int DataReader::IntInRange(int min, int max, int fallback) const {
    return ReadInt(min, max, "an integer from " + std::to_string(min) + " to " + std::to_string(max), fallback);
}

float DataReader::FloatAtLeast(float min, float fallback) const {
    return ReadFloat(min, std::numeric_limits<double>::infinity(), false, "a number >= " + FormatFloat(min), fallback);
}

float DataReader::FloatAbove(float min, float fallback) const {
    return ReadFloat(min, std::numeric_limits<double>::infinity(), true, "a number > " + FormatFloat(min), fallback);
}

float DataReader::FloatInRange(float min, float max, float fallback) const {
    return ReadFloat(min, max, false, "a number from " + FormatFloat(min) + " to " + FormatFloat(max), fallback);
}

bool DataReader::Bool(bool fallback) const {
    if (!m_node) return fallback;
    if (!m_node->is_boolean()) {
        TypeError("true or false");
        return fallback;
    }
    return m_node->get<bool>();
}

std::string DataReader::String(std::string_view fallback) const {
    if (!m_node) return std::string(fallback);
    if (!m_node->is_string()) {
        TypeError("a string");
        return std::string(fallback);
    }
    return m_node->get<std::string>();
}

Vector2 DataReader::Vec2(Vector2 fallback) const {
    if (!m_node) return fallback;
    if (m_node->is_array() && m_node->size() == 2) {
        return {Index(0).Float(fallback.x), Index(1).Float(fallback.y)};
    }
    if (m_node->is_object()) {
        AllowOnly({"x", "y"});
        return {Field("x").Float(fallback.x), Field("y").Float(fallback.y)};
    }
    TypeError("[x, y]");
    return fallback;
}

int DataReader::OneOf(std::initializer_list<std::string_view> names, int fallback) const {
    return OneOfNames(std::vector<std::string_view>(names), fallback);
}

int DataReader::OneOfNames(const std::vector<std::string_view>& names, int fallback) const {
    if (!m_node) return fallback;
    if (m_node->is_string()) {
        const std::string& s = m_node->get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return static_cast<int>(i);
    }
    std::string wanted = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) wanted += ", ";
        wanted += json(std::string(names[i])).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    TypeError(wanted);
    return fallback;
}

// ---------------------------------------------------------------------------
// DataFile

DataFile::DataFile() : m_state(std::make_shared<detail::DataFileState>()) {}

DataFile DataFile::Parse(std::string displayName, std::string_view text) {
    DataFile file;
    file.m_state->name = std::move(displayName);
    ParseInto(*file.m_state, text);
    return file;
}

DataFile DataFile::Load(const std::filesystem::path& dataDir, std::string_view relPath) {
    DataFile file;
    std::string rel(relPath);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    file.m_state->name = "data/" + rel;
    file.m_state->folder = dataDir;

    if (!IsDataRelativePath(rel)) {
        file.m_state->name = ShortenForMessage(file.m_state->name, kMaxErrorPath);
        file.m_state->Add("", "the path leaves the data folder");
        return file;
    }
    std::filesystem::path full = dataDir / std::filesystem::path(rel);
    std::error_code ec;
    // A link inside the folder may still point out of it.
    std::error_code realError, baseError;
    std::filesystem::path real = std::filesystem::weakly_canonical(full, realError);
    std::filesystem::path base = std::filesystem::weakly_canonical(dataDir, baseError);
    if (!realError && !baseError) {
        auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
        if (b != base.end()) {
            file.m_state->Add("", "the path leaves the data folder");
            return file;
        }
    }
    if (!std::filesystem::is_regular_file(full, ec)) {
        file.m_state->Add("", "file not found");
        return file;
    }
    std::ifstream in(full, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        file.m_state->Add("", "cannot read the file");
        return file;
    }
    ParseInto(*file.m_state, text.str());
    return file;
}

DataReader DataFile::Root() const { return DataReader(m_state, m_state->parsed ? &m_state->root : nullptr, ""); }

const std::vector<DataError>& DataFile::Errors() const { return m_state->errors; }
const std::string& DataFile::Name() const { return m_state->name; }

} // namespace horde
