// What recording costs a run: the writer's time per frame (encoding and, twice
// a second, the write to the file) and the record's size per minute of play,
// for a frame with no input (a bot, a player standing), with a finger dragging
// the stick (one move a frame, the usual case on a phone) and a busy frame.
// The engine's part, handing the frame's events to the recorder, is a copy of
// a few events.
//
//     build/release-bench/bench_replay --benchmark_counters_tabular=true
//
// bench/replay_bench.sh measures the rest on the real program: a 20-minute
// run recorded and replayed headless, and the wait from "Continue run" to the
// player's control for a window run cut off at minute 15.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/replay/RunRecord.h"

using namespace horde;

namespace {

RecordedFrame FrameFor(int64_t kind, int i) {
    RecordedFrame f;
    f.realDelta = 1.0 / 60.0 + 0.0001 * (i % 7); // a real loop's lengths wobble
    float x = 300.0f + float(i % 100), y = 1500.0f - float(i % 50);
    if (kind >= 1) f.events.push_back(InputEvent::PointerMove(1, {x, y}));
    if (kind >= 2) {
        f.events.push_back(InputEvent::PointerDown(2, {900, 300}));
        f.events.push_back(InputEvent::PointerUp(2, {900, 300}));
        f.events.push_back(InputEvent::KeyDown(KeyCode::Space));
    }
    if (i % 60 == 0) f.notes.push_back(uint32_t(i / 60)); // the run clock's second
    return f;
}

void BM_RecordFrame(benchmark::State& state) {
    const int64_t kind = state.range(0);
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("horde-bench-" + std::to_string(::getpid()) + ".rec");
    RunRecordHeader header;
    header.gameVersion = "bench";
    header.dataHash = "0";
    std::string error;
    auto writer = RunRecordWriter::Create(file, header, error);
    if (!writer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint64_t start = writer->BytesWritten();
    int i = 0;
    for (auto _ : state)
        writer->AddFrame(FrameFor(kind, i++));
    writer->Flush();
    const double bytesPerFrame = double(writer->BytesWritten() - start) / double(std::max(1, i));
    state.counters["bytes_per_frame"] = bytesPerFrame;
    state.counters["KiB_per_minute"] = bytesPerFrame * 3600.0 / 1024.0;
    state.counters["MiB_per_20min"] = bytesPerFrame * 3600.0 * 20.0 / (1024.0 * 1024.0);
    writer.reset();
    std::filesystem::remove(file);
}
// 0: no input; 1: a finger dragging the stick; 2: that and a tap and a key
BENCHMARK(BM_RecordFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

void BM_ReadRecord(benchmark::State& state) {
    // A 20-minute record with the stick dragged all along, read back whole (the replay's start).
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("horde-bench-read-" + std::to_string(::getpid()) + ".rec");
    RunRecordHeader header;
    header.gameVersion = "bench";
    header.dataHash = "0";
    std::string error;
    {
        auto writer = RunRecordWriter::Create(file, header, error);
        for (int i = 0; i < 20 * 3600; ++i)
            writer->AddFrame(FrameFor(1, i));
    }
    for (auto _ : state) {
        RunRecordRead read = RunRecord::Read(file, "bench", "0");
        benchmark::DoNotOptimize(read.record->frames.size());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
