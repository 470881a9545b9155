// What saving costs the game: one plain or sealed write committed at once, and
// a "kill storm" (1,000 foes dying in one frame, each kill saving the counter).
// The files live in a temporary folder on disk (HORDE_BENCH_DIR to choose one),
// with the store's own journal settings, so the numbers are what a player pays.
#include "platform/Log.h"
#include "platform/storage/Profile.h"
#include "platform/storage/SecureStore.h"
#include "platform/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace horde;

// A fresh folder per benchmark run, removed after.
class BenchDir {
public:
    BenchDir() {
        const char* chosen = std::getenv("HORDE_BENCH_DIR");
        const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
        static int counter = 0;
        m_path = base / ("horde-bench-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Made up per run, like the key file the game makes on its first start.
const std::string& BenchSecret() {
    static const std::string secret = [] {
        std::random_device device;
        std::string bytes(32, '\0');
        for (char& byte : bytes)
            byte = char(device() & 0xff);
        return bytes;
    }();
    return secret;
}

void BM_PlainWriteFlush(benchmark::State& state) {
    BenchDir dir;
    auto store = SettingsStore::Open(dir.Path() / "profile.db");
    if (!store.Ok()) return state.SkipWithError(store.Error().Describe().c_str());
    std::int32_t kills = 0;
    for (auto _ : state) {
        const bool ok = store->SetInt("kills", ++kills).Ok() && store->Flush().Ok();
        if (!ok) return state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_PlainWriteFlush);

void BM_SealedWriteFlush(benchmark::State& state) {
    BenchDir dir;
    auto store = SettingsStore::Open(dir.Path() / "profile.db");
    if (!store.Ok()) return state.SkipWithError(store.Error().Describe().c_str());
    auto secure = SecureStore::Create(*store, BenchSecret());
    if (!secure.Ok()) return state.SkipWithError(secure.Error().Describe().c_str());
    std::int32_t kills = 0;
    for (auto _ : state) {
        const bool ok = secure->SetInt("kills", ++kills).Ok() && secure->Flush().Ok();
        if (!ok) return state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SealedWriteFlush);

// The game's own path: Profile::Secure() with every write committed before it
// returns. Argument: 1 = sealed counter, 0 = plain counter.
void BM_KillStorm1000(benchmark::State& state) {
    BenchDir dir;
    ::unsetenv(Profile::kKeyVariable);
    if (auto opened = Profile::Open(dir.Path()); !opened.Ok()) {
        return state.SkipWithError(opened.Error().Describe().c_str());
    }
    const bool sealed = state.range(0) == 1;
    std::int32_t kills = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const Result<void> saved =
                sealed ? Profile::Secure().SetInt("kills", ++kills) : Profile::Settings().SetInt("kills", ++kills);
            if (!saved.Ok()) return state.SkipWithError("write failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    if (!Profile::Close().Ok()) state.SkipWithError("close failed");
}
BENCHMARK(BM_KillStorm1000)->ArgName("sealed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For comparison: the same storm written into one transaction and flushed once.
void BM_KillStorm1000OneFlush(benchmark::State& state) {
    BenchDir dir;
    auto store = SettingsStore::Open(dir.Path() / "profile.db");
    if (!store.Ok()) return state.SkipWithError(store.Error().Describe().c_str());
    auto secure = SecureStore::Create(*store, BenchSecret());
    if (!secure.Ok()) return state.SkipWithError(secure.Error().Describe().c_str());
    std::int32_t kills = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            if (!secure->SetInt("kills", ++kills).Ok()) return state.SkipWithError("write failed");
        }
        if (!secure->Flush().Ok()) return state.SkipWithError("flush failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_KillStorm1000OneFlush)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    horde::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
