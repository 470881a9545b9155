// The record's file form: every kind of input event, the view, the focus and
// the notes come back as written; a file cut anywhere inside its last frame
// reads as the frames before it; a continued record drops the cut-off part
// before it appends; the header's check sum catches a changed byte.
#include <gtest/gtest.h>

#include <fstream>

#include "datafiles/TestFiles.h"
#include "platform/replay/RunRecord.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

// Writes records to a scratch folder with RunRecordWriter, reads them back with RunRecord::Read
// and compares the two sides frame by frame and byte by byte. Header and ReadBack share one
// version and one data hash, so a refused read in the first two tests points at the file and not
// at its identity. The cut test works on raw bytes: it finds where the last frame starts, writes
// every shorter copy that ends inside it, and continues each copy. The header test needs no frames
// at all, and the last test checks the hash of a data folder on its own.
RunRecordHeader Header() {
    RunRecordHeader h;
    h.gameVersion = "9.9.9";
    h.dataHash = "0123456789abcdef";
    h.run = {{"map", 3}, {"seed", 42}};
    return h;
}

// The version and hash must stay equal to those in Header(), or every read through here is refused
// with OtherVersion or OtherData.
RunRecordRead ReadBack(const fs::path& file) { return RunRecord::Read(file, "9.9.9", "0123456789abcdef"); }

// Flattens every listed field, also those the event's kind doesn't use, so a stray value left in
// an unused field shows up as a difference. std::to_string prints floats with six decimals, so
// smaller differences stay hidden; the values in the test, such as 540.25 and 0.125, fit exactly.
std::string Describe(const InputEvent& e) {
    return std::to_string(int(e.type)) + "/" + std::to_string(e.pointerId) + "/" + std::to_string(e.position.x) + "," +
           std::to_string(e.position.y) + "/" + std::to_string(int(e.key)) + "/" + std::to_string(e.gamepad) + "/" +
           std::to_string(int(e.axis)) + "/" + std::to_string(e.value) + "/" + std::to_string(int(e.button));
}

TEST(RunRecord, EveryKindOfFrameItemComesBackAsWritten) {
    InputEvent focusLost;
    focusLost.type = InputEvent::Type::FocusLost;
    InputEvent cancel = InputEvent::PointerDown(2, {10, 20});
    cancel.type = InputEvent::Type::PointerCancel;
    const std::vector<InputEvent> events = {
        InputEvent::PointerDown(0, {540.25f, 1500.5f}),
        InputEvent::PointerMove(3, {-4.0f, 0.125f}),
        InputEvent::PointerUp(1000, {1, 2}),
        cancel,
        InputEvent::Hover({7.5f, 8.5f}),
        InputEvent::HoverLeft(),
        InputEvent::KeyDown(KeyCode::Escape),
        InputEvent::KeyUp(KeyCode::F11),
        InputEvent::PadAdded(-7),
        InputEvent::PadRemoved(300),
        InputEvent::PadAxis(1, GamepadAxis::LeftY, -0.75f),
        InputEvent::PadButton(2, GamepadButton::DPadRight, true),
        InputEvent::PadButton(2, GamepadButton::Start, false),
        focusLost,
    };
    test::ScratchDir dir;
    fs::path file = dir.Path() / "all.rec";
    // Each frame carries a different mix: the first only its length, the second all the events,
    // the third a view and a lost focus, the fourth a regained focus and notes. A reader that
    // loses its place after one part therefore breaks the frames that follow.
    std::vector<RecordedFrame> frames(4);
    frames[0].realDelta = 1.0 / 60.0;
    frames[1].realDelta = 0.0333333333333;
    frames[1].events = events;
    frames[2].realDelta = 0.25;
    frames[2].view = RecordedView{1280, 720, 1080, 1920};
    frames[2].focus = false;
    // A length this small would come back as 0 from a form with a fixed handful of decimals.
    frames[3].realDelta = 1e-9;
    frames[3].focus = true;
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so a note that passes
    // through a signed int on its way would not compare equal.
    frames[3].notes = {0, 1, 4000000000u};
    {
        std::string error;
        // The writer lives only inside this block, so it is destroyed before the file is read.
        auto w = RunRecordWriter::Create(file, Header(), error);
        ASSERT_TRUE(w) << error;
        for (const auto& f : frames)
            w->AddFrame(f);
    }
    RunRecordRead read = ReadBack(file);
    ASSERT_TRUE(read.record) << read.message;
    EXPECT_FALSE(read.record->cut);
    EXPECT_EQ(read.record->header.run, Header().run);
    ASSERT_EQ(read.record->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const RecordedFrame& got = read.record->frames[i];
        EXPECT_EQ(got.realDelta, frames[i].realDelta) << i; // bit for bit: a replay plays the same lengths
        // Must stop the test on a mismatch: the loop below indexes the written events by the count
        // of those read.
        ASSERT_EQ(got.events.size(), frames[i].events.size()) << i;
        for (size_t k = 0; k < got.events.size(); ++k)
            EXPECT_EQ(Describe(got.events[k]), Describe(frames[i].events[k])) << "frame " << i << " event " << k;
        EXPECT_EQ(got.view, frames[i].view) << i;
        EXPECT_EQ(got.focus, frames[i].focus) << i;
        EXPECT_EQ(got.notes, frames[i].notes) << i;
    }
    // The last note of the last frame that has any.
    EXPECT_EQ(read.record->lastNote, 4000000000u);
}

TEST(RunRecord, AFileCutAnywhereInsideItsLastFrameReadsAsTheFramesBeforeIt) {
    test::ScratchDir dir;
    fs::path file = dir.Path() / "whole.rec";
    // The same frame is written three times, so the size of one encoded frame is also the size of
    // the last one in the file.
    RecordedFrame frame;
    frame.realDelta = 0.016;
    frame.events = {InputEvent::PointerMove(1, {100, 200}), InputEvent::KeyDown(KeyCode::W)};
    frame.notes = {12};
    {
        std::string error;
        auto w = RunRecordWriter::Create(file, Header(), error);
        ASSERT_TRUE(w) << error;
        for (int i = 0; i < 3; ++i)
            w->AddFrame(frame);
    }
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string oneFrame;
    RunRecord::EncodeFrame(frame, oneFrame);
    // Offset of the third frame's first byte, counted back from the end; it spares the test from
    // knowing how long the header is.
    const size_t lastStart = bytes.size() - oneFrame.size();
    // A cut at lastStart itself would leave two whole frames and no remainder, and a cut at
    // bytes.size() is the whole file, so both ends are left out.
    for (size_t cut = lastStart + 1; cut < bytes.size(); ++cut) {
        fs::path part = dir.Path() / "part.rec";
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // ReadBack opens it. Truncating matters because the round before left a longer, continued
        // file under the same name.
        std::ofstream(part, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        RunRecordRead read = ReadBack(part);
        ASSERT_TRUE(read.record) << cut << ": " << read.message;
        EXPECT_TRUE(read.record->cut) << cut;
        EXPECT_EQ(read.record->frames.size(), 2u) << cut;
        // wholeBytes is the length up to the end of the last whole frame, which is what Continue
        // needs to know where to append.
        EXPECT_EQ(read.record->wholeBytes, lastStart) << cut;

        // Going on with it drops the cut-off bytes, so the frame appended next is whole.
        std::string error;
        {
            auto w = RunRecordWriter::Continue(part, read.record->wholeBytes, error);
            ASSERT_TRUE(w) << error;
            w->AddFrame(frame);
        }
        RunRecordRead continued = ReadBack(part);
        ASSERT_TRUE(continued.record) << continued.message;
        EXPECT_FALSE(continued.record->cut) << cut;
        // Two frames that survived the cut plus the one appended; leftover bytes between them
        // would spoil the third.
        EXPECT_EQ(continued.record->frames.size(), 3u) << cut;
    }
}

TEST(RunRecord, TheHeaderIsCheckedBeforeAnythingIsPlayed) {
    test::ScratchDir dir;
    fs::path file = dir.Path() / "h.rec";
    std::string header = RunRecord::EncodeHeader(Header());
    struct Case {
        const char* name;
        std::string text;
        const char* version;
        const char* hash;
        RecordRefusal refusal;
    };
    std::string changed = header;
    // Counted from the opening quote of "map", the digit is the seventh character, hence the
    // offset of 6.
    changed[changed.find("\"map\":3") + 6] = '4'; // another map, same length, old check sum
    std::string otherFormat = header;
    // The replacement has the same length and nothing else is adjusted to it, yet the answer
    // wanted is OtherFormat and not DamagedHeader.
    otherFormat.replace(otherFormat.find(" 1\n"), 3, " 2\n");
    const Case cases[] = {
        {"good", header, "9.9.9", "0123456789abcdef", RecordRefusal::None},
        {"a changed byte", changed, "9.9.9", "0123456789abcdef", RecordRefusal::DamagedHeader},
        {"cut in the header", header.substr(0, header.size() - 5), "9.9.9", "0123456789abcdef",
         RecordRefusal::DamagedHeader},
        {"another format", otherFormat, "9.9.9", "0123456789abcdef", RecordRefusal::OtherFormat},
        {"another version", header, "9.9.10", "0123456789abcdef", RecordRefusal::OtherVersion},
        {"other data", header, "9.9.9", "fedcba9876543210", RecordRefusal::OtherData},
        {"something else", "{\"frames\": []}\n", "9.9.9", "0123456789abcdef", RecordRefusal::NotARecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good case is a header with no frames behind it, so an empty run still has to read as
        // a record.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        RunRecordRead read = RunRecord::Read(file, c.version, c.hash);
        EXPECT_EQ(read.refusal, c.refusal) << read.message;
        // A record comes back exactly when there is no refusal; callers can test either one.
        EXPECT_EQ(read.record.has_value(), c.refusal == RecordRefusal::None);
        if (c.refusal != RecordRefusal::None) EXPECT_NE(read.message.find(file.string()), std::string::npos);
    }
}

TEST(RunRecord, TheDataHashFollowsEveryFilesNameAndContents) {
    test::ScratchDir dir;
    dir.Write("data/a.json", "{\"x\": 1}");
    dir.Write("data/sub/b.json", "[]");
    const std::string base = RunRecord::HashData(dir.Path() / "data");
    EXPECT_EQ(RunRecord::HashData(dir.Path() / "data"), base);
    dir.Write("data/a.json", "{\"x\": 2}");
    EXPECT_NE(RunRecord::HashData(dir.Path() / "data"), base);
    // Puts the first contents back, so the rename that follows is the only difference from the
    // base hash.
    dir.Write("data/a.json", "{\"x\": 1}");
    fs::rename(dir.Path() / "data/sub/b.json", dir.Path() / "data/sub/c.json");
    EXPECT_NE(RunRecord::HashData(dir.Path() / "data"), base);
}

} // namespace
} // namespace horde
