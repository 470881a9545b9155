/*
 * Encodes a run into compact bytes, appends them to a file during play and reads them back. On the
 * writing side, Create buffers the header, AddFrame appends encoded frames and Flush moves the
 * buffer to the file. On the reading side, Read checks the header, then decodes frames until the
 * bytes end or a frame is broken, and reports the offset that Continue needs to append more. The
 * Put functions and their reading counterparts must agree field by field, since payloads carry no
 * field names or lengths.
 */
#include "platform/replay/RunRecord.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace horde {
namespace {

namespace fs = std::filesystem;

// These values are stored in files, so renumbering them would make existing records unreadable.
// GetFrame refuses a frame with a tag it does not know.
enum ItemTag : uint8_t { kItemInput = 1, kItemView = 2, kItemFocus = 3, kItemNote = 4 };
constexpr char kFrameTag = 'F';

// Passing an earlier result as `hash` continues that hash, which is how HashData chains many files
// into one value.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ULL) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Fills from the last digit backwards and keeps leading zeros: 0x1a gives fourteen zeros and then
// "1a". The fixed width lets Read compare sums as plain strings.
std::string Hex(uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        s[size_t(i)] = kDigits[v & 15];
    return s;
}

// [SECTION] Writing

void PutByte(std::string& out, uint8_t b) { out.push_back(char(b)); }
// Writes seven bits per byte, lowest first, with the top bit set on every byte but the last. 300
// becomes 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 is 2. A 64-bit
// value takes at most ten bytes.
void PutVar(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        PutByte(out, uint8_t(v) | 0x80);
        v >>= 7;
    }
    PutByte(out, uint8_t(v));
}
// Pointer and pad ids may be negative (the mouse leaving is -1): zig-zag keeps them one byte.
void PutSigned(std::string& out, int64_t v) { PutVar(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
// Copies the value's memory as it is, so a float or double comes back bit for bit, as an exact
// replay needs.
template <class T> void PutRaw(std::string& out, T v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Shared by PutEvent and GetEvent, so both choose the pointer payload for the same types.
bool IsPointer(InputEvent::Type t) {
    using T = InputEvent::Type;
    return t == T::PointerDown || t == T::PointerMove || t == T::PointerUp || t == T::PointerCancel ||
           t == T::MouseHover;
}

void PutEvent(std::string& out, const InputEvent& e) {
    using T = InputEvent::Type;
    // The type goes first because it tells GetEvent which payload follows. Fields that the type
    // does not use are not stored and come back as defaults.
    PutByte(out, uint8_t(e.type));
    if (IsPointer(e.type)) {
        PutSigned(out, e.pointerId);
        PutRaw(out, e.position.x);
        PutRaw(out, e.position.y);
        return;
    }
    switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
        PutByte(out, uint8_t(e.key));
        break;
    case T::GamepadAdded:
    case T::GamepadRemoved:
        PutSigned(out, e.gamepad);
        break;
    case T::GamepadAxisMotion:
        PutSigned(out, e.gamepad);
        PutByte(out, uint8_t(e.axis));
        PutRaw(out, e.value);
        break;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
        PutSigned(out, e.gamepad);
        PutByte(out, uint8_t(e.button));
        break;
    default: // FocusLost carries nothing
        break;
    }
}

// [SECTION] Reading

// Reads from a byte range; any read past its end marks it short, and the frame
// being read is then dropped as cut off.
class Bytes {
public:
    // Keeps pointers into the caller's memory without copying, so that memory must outlive this
    // object.
    Bytes(const char* p, size_t n) : m_p(p), m_end(p + n) {}
    bool Short() const { return m_short; }
    size_t Left() const { return size_t(m_end - m_p); }
    const char* At() const { return m_p; }
    uint8_t Byte() {
        if (m_p >= m_end) return Fail(), 0;
        return uint8_t(*m_p++);
    }
    uint64_t Var() {
        uint64_t v = 0;
        // The shift runs from 0 to 63 in sevens, so at most ten bytes are read; if the tenth still
        // has its top bit set, the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte();
            if (m_short) return 0;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail(), 0;
    }
    int64_t Signed() {
        uint64_t v = Var();
        // Undoes PutSigned: 1 gives 0 ^ -1 = -1, and 2 gives 1 ^ 0 = 1.
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    template <class T> T Raw() {
        T v{};
        // Reads the whole value or nothing. The copy goes through memcpy because a value can start
        // at any byte, whatever its alignment.
        if (Left() < sizeof(T)) return Fail(), v;
        std::memcpy(&v, m_p, sizeof(T));
        m_p += sizeof(T);
        return v;
    }

private:
    void Fail() {
        // Jumping to the end makes the reads that follow fail too, so a caller can read several
        // fields in a row and test Short() once.
        m_short = true;
        m_p = m_end;
    }
    const char* m_p;
    const char* m_end;
    bool m_short = false;
};

bool GetEvent(Bytes& in, InputEvent& e) {
    using T = InputEvent::Type;
    // The result says only whether the type, key or button is acceptable. Running out of bytes
    // shows in Short(), which GetFrame tests after each item.
    uint8_t type = in.Byte();
    if (type > uint8_t(T::MouseHover)) return false;
    e = InputEvent{};
    e.type = T(type);
    if (IsPointer(e.type)) {
        e.pointerId = int(in.Signed());
        e.position.x = in.Raw<float>();
        e.position.y = in.Raw<float>();
        return true;
    }
    switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
        e.key = KeyCode(in.Byte());
        return e.key < KeyCode::Count;
    case T::GamepadAdded:
    case T::GamepadRemoved:
        e.gamepad = int(in.Signed());
        return true;
    case T::GamepadAxisMotion:
        e.gamepad = int(in.Signed());
        e.axis = GamepadAxis(in.Byte());
        e.value = in.Raw<float>();
        return true;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
        e.gamepad = int(in.Signed());
        e.button = GamepadButton(in.Byte());
        return e.button < GamepadButton::Count;
    default:
        return true;
    }
}

// One frame, or false when the bytes end inside it (or are not a frame).
bool GetFrame(Bytes& in, RecordedFrame& f, bool keep) {
    // The tag is checked first, so bytes that do not start a frame are refused before anything is
    // decoded from them.
    if (in.Byte() != uint8_t(kFrameTag)) return false;
    f = RecordedFrame{};
    f.realDelta = in.Raw<double>();
    uint64_t items = in.Var();
    if (in.Short()) return false;
    for (uint64_t i = 0; i < items; ++i) {
        uint8_t tag = in.Byte();
        switch (tag) {
        case kItemInput: {
            InputEvent e;
            if (!GetEvent(in, e)) return false;
            // An event is decoded even when it is not kept, because items carry no length and
            // decoding is the only way to find where the next one starts.
            if (keep) f.events.push_back(e);
            break;
        }
        case kItemView: {
            RecordedView v;
            v.cameraWidth = in.Raw<float>();
            v.cameraHeight = in.Raw<float>();
            v.canvasWidth = in.Raw<float>();
            v.canvasHeight = in.Raw<float>();
            // A frame holds one view, so if several were present the last would win.
            f.view = v;
            break;
        }
        case kItemFocus:
            f.focus = in.Byte() != 0;
            break;
        case kItemNote:
            f.notes.push_back(uint32_t(in.Var()));
            break;
        default:
            return false;
        }
        if (in.Short()) return false;
    }
    return !in.Short();
}

// Leaves `record` empty, so a refused read can be told from a successful one by that alone.
RunRecordRead Refuse(RecordRefusal why, const fs::path& file, const std::string& what) {
    RunRecordRead r;
    r.refusal = why;
    r.message = file.string() + ": " + what;
    return r;
}

} // namespace

const char* RecordRefusalName(RecordRefusal refusal) {
    switch (refusal) {
    case RecordRefusal::None:
        return "none";
    case RecordRefusal::Unreadable:
        return "unreadable";
    case RecordRefusal::NotARecord:
        return "not a record";
    case RecordRefusal::DamagedHeader:
        return "damaged header";
    case RecordRefusal::OtherFormat:
        return "other format";
    case RecordRefusal::OtherVersion:
        return "other game version";
    case RecordRefusal::OtherData:
        return "other data";
    }
    return "unknown";
}

// [SECTION] Encoding

void RunRecord::EncodeFrame(const RecordedFrame& frame, std::string& out) {
    out.push_back(kFrameTag);
    PutRaw(out, frame.realDelta);
    // The count must match the items written below, or GetFrame would stop early or run into the
    // next frame. Two events, a view, no focus and one note give 2 + 1 + 0 + 1 = 4. A new kind of
    // item has to be added both here and below.
    PutVar(out, frame.events.size() + (frame.view ? 1 : 0) + (frame.focus ? 1 : 0) + frame.notes.size());
    for (const InputEvent& e : frame.events) {
        PutByte(out, kItemInput);
        PutEvent(out, e);
    }
    if (frame.view) {
        PutByte(out, kItemView);
        PutRaw(out, frame.view->cameraWidth);
        PutRaw(out, frame.view->cameraHeight);
        PutRaw(out, frame.view->canvasWidth);
        PutRaw(out, frame.view->canvasHeight);
    }
    if (frame.focus) {
        PutByte(out, kItemFocus);
        PutByte(out, *frame.focus ? 1 : 0);
    }
    for (uint32_t n : frame.notes) {
        PutByte(out, kItemNote);
        PutVar(out, n);
    }
}

std::string RunRecord::EncodeHeader(const RunRecordHeader& header) {
    nlohmann::json j = {
        {"format", kFormat}, {"game_version", header.gameVersion}, {"data_hash", header.dataHash}, {"run", header.run}};
    // Dumped without indentation, and line breaks inside strings are escaped, so the JSON stays on
    // one line. Read relies on that to split the header.
    std::string line = j.dump();
    std::string out = std::string(kMagic) + " " + std::to_string(kFormat) + "\n";
    out += line + "\n";
    // The sum covers the line without its line break, which is exactly the piece that Read cuts
    // out and hashes again.
    out += Hex(Fnv1a(line.data(), line.size())) + "\n";
    return out;
}

std::string RunRecord::HashData(const fs::path& dataDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no guaranteed order, so without sorting the same data could give
    // different hashes.
    std::sort(files.begin(), files.end());
    uint64_t hash = Fnv1a("", 0);
    std::string bytes;
    for (const fs::path& f : files) {
        // Relative names with forward slashes keep the hash independent of where the data folder
        // lies.
        std::string name = fs::relative(f, dataDir, ec).generic_string();
        hash = Fnv1a(name.data(), name.size() + 1, hash); // the terminating zero keeps "ab"+"c" apart from "a"+"bc"
        std::ifstream in(f, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        uint64_t size = bytes.size();
        // The length goes in before the contents, so the end of one file cannot pass for the start
        // of the next name.
        hash = Fnv1a(&size, sizeof size, hash);
        hash = Fnv1a(bytes.data(), bytes.size(), hash);
    }
    return Hex(hash);
}

// [SECTION] Reading a record

RunRecordRead RunRecord::Read(const fs::path& file, const std::string& gameVersion, const std::string& dataHash,
                              bool headerOnly) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refuse(RecordRefusal::Unreadable, file, "cannot read the file");
    // Read in pieces up to one past the limit: a file's claimed size means nothing for a pipe.
    std::string text;
    char piece[1 << 16];
    // Stops at the first piece that passes the limit, so at most one piece of 64 KiB is held
    // beyond it.
    while (in && text.size() <= kMaxBytes) {
        in.read(piece, sizeof piece);
        text.append(piece, size_t(in.gcount()));
    }
    if (text.size() > kMaxBytes) return Refuse(RecordRefusal::NotARecord, file, "too large to be a run record");

    const std::string magic = std::string(kMagic) + " ";
    size_t line1 = text.find('\n');
    if (text.compare(0, magic.size(), magic) != 0 || line1 == std::string::npos)
        return Refuse(RecordRefusal::NotARecord, file, "not a run record");
    std::string format = text.substr(magic.size(), line1 - magic.size());
    // Checked before the sum and the JSON, because another format may lay those out differently.
    // The comparison is on text, so "01" does not count as 1.
    if (format != std::to_string(kFormat))
        return Refuse(RecordRefusal::OtherFormat, file,
                      "a record of format " + format + "; this game plays format " + std::to_string(kFormat));
    size_t line2 = text.find('\n', line1 + 1);
    // A missing second line break is passed on as it is: npos + 1 wraps to 0, and the search would
    // start again at the top of the file.
    size_t line3 = line2 == std::string::npos ? line2 : text.find('\n', line2 + 1);
    if (line3 == std::string::npos) return Refuse(RecordRefusal::DamagedHeader, file, "damaged header: cut short");
    std::string headerLine = text.substr(line1 + 1, line2 - line1 - 1);
    std::string sum = text.substr(line2 + 1, line3 - line2 - 1);
    if (sum != Hex(Fnv1a(headerLine.data(), headerLine.size())))
        return Refuse(RecordRefusal::DamagedHeader, file, "damaged header: its check sum does not match");
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches along with fields of the wrong type.
    nlohmann::json j = nlohmann::json::parse(headerLine, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("game_version") || !j["game_version"].is_string() ||
        !j.contains("data_hash") || !j["data_hash"].is_string() || !j.contains("run") || !j["run"].is_object())
        return Refuse(RecordRefusal::DamagedHeader, file, "damaged header: fields are missing");

    LoadedRunRecord record;
    record.header.gameVersion = j["game_version"].get<std::string>();
    record.header.dataHash = j["data_hash"].get<std::string>();
    record.header.run = j["run"];
    // The version is compared before the data hash, so a record that differs in both is reported
    // as coming from another version.
    if (record.header.gameVersion != gameVersion)
        return Refuse(RecordRefusal::OtherVersion, file,
                      "made by game version " + record.header.gameVersion + "; this is version " + gameVersion);
    if (record.header.dataHash != dataHash)
        return Refuse(RecordRefusal::OtherData, file,
                      "made with other game data (hash " + record.header.dataHash + ", this data is " + dataHash + ")");

    Bytes frames(text.data() + line3 + 1, text.size() - line3 - 1);
    // Starts at the end of the header, so a record without one whole frame can still be continued
    // from there.
    record.wholeBytes = line3 + 1;
    while (frames.Left() > 0) {
        RecordedFrame f;
        if (!GetFrame(frames, f, !headerOnly)) {
            record.cut = true;
            break;
        }
        // Moves on only after a frame has decoded completely. When a frame is cut, this still
        // points to the end of the one before it, and the cut frame's notes are not used.
        record.wholeBytes = uint64_t(frames.At() - text.data());
        if (!f.notes.empty()) record.lastNote = f.notes.back();
        if (headerOnly) {
            double realDelta = f.realDelta;
            // Drops the view, focus and notes once the last note has been taken. The frame itself
            // stays in the list with its length, so the number of frames and the time played can
            // still be worked out.
            f = RecordedFrame{};
            f.realDelta = realDelta;
        }
        record.frames.push_back(std::move(f));
    }
    RunRecordRead r;
    r.record = std::move(record);
    return r;
}

// [SECTION] The writer

RunRecordWriter::RunRecordWriter(std::FILE* file, fs::path path, uint64_t written)
    : m_file(file), m_path(std::move(path)), m_written(written) {}

std::unique_ptr<RunRecordWriter> RunRecordWriter::Create(const fs::path& file, const RunRecordHeader& header,
                                                         std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = file.string() + ": cannot be written";
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it. From here on the writer owns
    // the file and closes it on every path.
    std::unique_ptr<RunRecordWriter> w(new RunRecordWriter(f, file, 0));
    w->m_buffer = RunRecord::EncodeHeader(header);
    // Writing the header at once finds an unwritable file before play begins, and leaves a
    // readable record even if the process dies before the first frame is flushed.
    if (!w->Flush()) {
        error = file.string() + ": cannot be written";
        return nullptr;
    }
    return w;
}

std::unique_ptr<RunRecordWriter> RunRecordWriter::Continue(const fs::path& file, uint64_t wholeBytes,
                                                           std::string& error) {
    // This mode keeps the existing contents, where "wb" would erase them. Truncating before
    // seeking to the end removes a half-written frame, so new frames follow directly on the last
    // whole one.
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    if (!f || ::ftruncate(fileno(f), off_t(wholeBytes)) != 0 || std::fseek(f, 0, SEEK_END) != 0) {
        if (f) std::fclose(f);
        error = file.string() + ": cannot be continued";
        return nullptr;
    }
    // Starting the count at `wholeBytes` makes BytesWritten report the size of the whole record
    // and not just the part added now.
    return std::unique_ptr<RunRecordWriter>(new RunRecordWriter(f, file, wholeBytes));
}

RunRecordWriter::~RunRecordWriter() {
    // The file is null after CloseAndRemove, so nothing is flushed or closed a second time.
    if (!m_file) return;
    Flush();
    std::fclose(m_file);
}

void RunRecordWriter::AddFrame(const RecordedFrame& frame) {
    if (m_failed) return;
    RunRecord::EncodeFrame(frame, m_buffer);
    // Time is counted in the frames' own seconds, not by a clock: two frames of 0.25 s reach
    // kFlushSeconds and cause a write. A buffer of 64 KiB causes one earlier.
    m_sinceFlush += frame.realDelta;
    if (m_sinceFlush >= kFlushSeconds || m_buffer.size() >= (size_t(64) << 10)) Flush();
}

bool RunRecordWriter::Flush() {
    m_sinceFlush = 0;
    if (m_failed || !m_file) return false;
    if (m_buffer.empty()) return true;
    // fflush hands the bytes to the system: a killed process keeps them (a machine
    // that loses power may not; a sync per flush would cost more than the frame).
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size() || std::fflush(m_file) != 0) {
        // Never cleared again. Part of the buffer may already be in the file, so a retry would
        // repeat those bytes in the middle of the record.
        m_failed = true;
        return false;
    }
    // The bytes move from the buffer's count to the written count, so BytesWritten gives the same
    // total before and after a flush.
    m_written += m_buffer.size();
    m_buffer.clear();
    return true;
}

void RunRecordWriter::CloseAndRemove() {
    if (m_file) std::fclose(m_file);
    // Makes later Flush calls return false and leaves the destructor with nothing to do.
    m_file = nullptr;
    m_buffer.clear();
    std::error_code ec;
    // The error code form does not throw if the file cannot be removed, and the result is ignored.
    fs::remove(m_path, ec);
}

} // namespace horde
