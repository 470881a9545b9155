#pragma once
// A run's record: what is needed to play a run again exactly. The game is a
// function of its data, its seed, the state it starts from and, per frame, the
// frame's length and the input applied in it; the record keeps the last two and
// a header with the rest (the game fills the header's "run" object).
//
// The file is written as the run is played and flushed about twice a second,
// so a process killed at any moment leaves a record of everything up to its
// last half second or so; a frame cut off half-way is dropped when read.
//
//     HORDE RUN RECORD <format>\n
//     <header: one line of JSON>\n
//     <FNV-1a 64 of the header line, 16 hex digits>\n
//     frames: 'F', the frame's real seconds (f64), a count, then that many items
//
// Numbers are little-endian (every platform the game builds for is). An item is
// a tag byte and its payload: an input event, the view's size when it changed,
// the window's focus, or a note (a number the game marks the frame with, such as
// the run clock's second, so the record tells how far the run got without
// playing it).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace horde {

// The camera's pixel size and the UI canvas's screen size: layout, hit tests
// and where foes appear around the screen all follow them.
struct RecordedView {
    float cameraWidth = 0, cameraHeight = 0;
    float canvasWidth = 0, canvasHeight = 0;
    bool operator==(const RecordedView&) const = default;
};

struct RecordedFrame {
    double realDelta = 0;           // the frame's length as the loop measured it, before the engine's clamp
    std::vector<InputEvent> events; // in the order the frame's input step applied them
    std::optional<RecordedView> view;
    std::optional<bool> focus; // the window gained (true) or lost (false) focus in this frame
    std::vector<uint32_t> notes;
};

struct RunRecordHeader {
    std::string gameVersion;
    std::string dataHash;
    nlohmann::json run = nlohmann::json::object(); // the game's own: map, seed, settings, starting state
};

// Why a record cannot be played; None when it can.
enum class RecordRefusal { None, Unreadable, NotARecord, DamagedHeader, OtherFormat, OtherVersion, OtherData };

struct LoadedRunRecord {
    RunRecordHeader header;
    std::vector<RecordedFrame> frames; // every whole frame
    bool cut = false;                  // bytes after the last whole frame were dropped
    uint64_t wholeBytes = 0;           // where the last whole frame ends: a continued record appends there
    std::optional<uint32_t> lastNote;
};

struct RunRecordRead {
    std::optional<LoadedRunRecord> record;
    RecordRefusal refusal = RecordRefusal::None;
    std::string message; // for the player or standard error: names the file and what is wrong
};

class RunRecord {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kMagic = "HORDE RUN RECORD";
    // A record of hours of play is a few tens of megabytes; anything far past that is not one.
    static constexpr uint64_t kMaxBytes = uint64_t(512) << 20;

    // Reads `file` and checks it was made by this game version on this data.
    // `headerOnly` skips the frames except their notes (the home screen's offer
    // reads how far a run got without keeping its frames).
    static RunRecordRead Read(const std::filesystem::path& file, const std::string& gameVersion,
                              const std::string& dataHash, bool headerOnly = false);

    // A hash of every file under `dataDir` (names and contents, in name order):
    // a record made on other data would play another game.
    static std::string HashData(const std::filesystem::path& dataDir);

    // [SECTION] The binary form, for the writer, the reader and tests
    static void EncodeFrame(const RecordedFrame& frame, std::string& out);
    static std::string EncodeHeader(const RunRecordHeader& header);
};

// Appends frames to a record as they are played.
class RunRecordWriter {
public:
    // A new record at `file` (replacing one there). Null and `error` set when it cannot be written.
    static std::unique_ptr<RunRecordWriter> Create(const std::filesystem::path& file, const RunRecordHeader& header,
                                                   std::string& error);
    // Goes on with a record read before: what follows its last whole frame is dropped.
    static std::unique_ptr<RunRecordWriter> Continue(const std::filesystem::path& file, uint64_t wholeBytes,
                                                     std::string& error);
    ~RunRecordWriter();
    RunRecordWriter(const RunRecordWriter&) = delete;
    RunRecordWriter& operator=(const RunRecordWriter&) = delete;

    // Real seconds of play between writes to the file: a killed process loses at most this much.
    static constexpr double kFlushSeconds = 0.5;

    void AddFrame(const RecordedFrame& frame);
    bool Flush(); // false once a write failed (the disk is full): the rest of the run goes unrecorded
    bool Failed() const { return m_failed; }
    const std::filesystem::path& Path() const { return m_path; }
    uint64_t BytesWritten() const { return m_written + m_buffer.size(); }
    // Closes the file and removes it: the run finished, there is nothing to continue.
    void CloseAndRemove();

private:
    RunRecordWriter(std::FILE* file, std::filesystem::path path, uint64_t written);
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::string m_buffer;
    double m_sinceFlush = 0;
    uint64_t m_written = 0;
    bool m_failed = false;
};

const char* RecordRefusalName(RecordRefusal refusal);

} // namespace horde
