// A game killed at any moment (swiped away, reclaimed by the OS) must leave a
// profile that opens cleanly, holds only whole commits, and keeps everything
// Flush() had returned for.
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace horde::storagetest {
namespace {

// Long enough to span several pages, so a torn commit would show as a string
// that does not match its counter.
std::string TextFor(std::int32_t n) {
    const std::string digits = std::to_string(n);
    std::string text;
    text.reserve(digits.size() * 1500);
    for (int i = 0; i < 1500; ++i)
        text += digits;
    return text;
}

// The child: counts up from what the file holds, writing "n", "s" and a sealed
// copy of n as one commit, and reports each counter once Flush() has returned.
// It only does store work and leaves with _exit, so nothing of the test
// framework runs twice.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a test run that died
#endif
    auto store = SettingsStore::Open(file);
    if (!store.Ok()) ::_exit(10);
    auto secure = SecureStore::Create(*store, TestSecret());
    if (!secure.Ok()) ::_exit(11);
    for (std::int32_t n = store->GetInt("n", 0) + 1; n < INT32_MAX; ++n) {
        if (!store->SetInt("n", n).Ok() || !store->SetString("s", TextFor(n)).Ok() ||
            !secure->SetInt("sealed n", n).Ok()) {
            ::_exit(12);
        }
        if (!store->Flush().Ok()) ::_exit(13);
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(14);
    }
    ::_exit(0);
}

// The child of the frame test: sealed writes held for the frame, as the game
// holds them. Each "frame" raises the sealed counter by kPerFrame one kill at a
// time, as a blast does, and sets "s" to match; the frame's end commits both
// and reports the counter.
constexpr std::int32_t kPerFrame = 250;

[[noreturn]] void RunFrameWriter(const fs::path& file, int reportFd) {
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    auto store = SettingsStore::Open(file);
    if (!store.Ok()) ::_exit(10);
    auto secure = SecureStore::Create(*store, TestSecret());
    if (!secure.Ok() || !store->SetAutoFlush(true).Ok() || !secure->SetDeferred(true).Ok()) ::_exit(11);
    for (std::int32_t n = secure->GetInt("sealed n", 0); n < INT32_MAX - kPerFrame;) {
        for (int kill = 0; kill < kPerFrame; ++kill) {
            if (!secure->SetInt("sealed n", secure->GetInt("sealed n", 0) + 1).Ok()) ::_exit(12);
        }
        n += kPerFrame;
        if (!secure->SetString("s", TextFor(n)).Ok()) ::_exit(12);
        if (!secure->CommitDeferred().Ok()) ::_exit(13);
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(14);
    }
    ::_exit(0);
}

// Reads whatever reports are waiting (or, with a timeout, arrive before it
// runs out) and keeps the highest one.
class Reports {
public:
    explicit Reports(int fd) : m_fd(fd) {}

    // False once the writer's end is closed and everything has been read.
    bool Drain(int timeoutMs) {
        pollfd wait{m_fd, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) <= 0) return true;
        char chunk[4096];
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got <= 0) return false;
        m_pending.append(chunk, std::size_t(got));
        std::size_t used = 0;
        for (; used + sizeof(std::int32_t) <= m_pending.size(); used += sizeof(std::int32_t)) {
            std::int32_t n = 0;
            std::memcpy(&n, m_pending.data() + used, sizeof n);
            m_last = std::max(m_last, n);
            ++m_count;
        }
        m_pending.erase(0, used);
        return true;
    }

    std::int32_t Last() const { return m_last; }
    int Count() const { return m_count; }

private:
    int m_fd;
    std::string m_pending;
    std::int32_t m_last = 0;
    int m_count = 0;
};

TEST(KilledWriter, FrameCommitsKeepEveryCommittedFrameAndNoPartOfOne) {
    ScratchDir dir;
    const fs::path file = dir.Path() / "profile.db";
    TestSecret();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(3, 80);
    std::int32_t floor = 0;
    int totalReports = 0;
    for (int round = 0; round < 12; ++round) {
        const int delayMs = delay(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delayMs) + " ms");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunFrameWriter(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        Reports reports(pipeFds[0]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            reports.Drain(int(std::max<long long>(left, 1)));
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (reports.Drain(0)) {
        }
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        floor = std::max(floor, reports.Last());
        totalReports += reports.Count();

        LogCatcher log;
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store.Ok()) << store.Error().Describe();
        auto secure = SecureStore::Create(*store, TestSecret());
        ASSERT_TRUE(secure.Ok()) << secure.Error().Describe();
        const std::int32_t n = secure->GetInt("sealed n", 0);
        // Whole frames only: the last reported one, or the one it was killed reporting.
        EXPECT_TRUE(n == floor || n == floor + kPerFrame) << "read " << n << ", committed " << floor;
        if (n > 0) EXPECT_TRUE(secure->GetString("s", "") == TextFor(n)) << "\"s\" does not belong to n = " << n;
        EXPECT_EQ(log.Errors(), std::vector<std::string>());
        floor = n;
    }
    RecordProperty("frames", totalReports);
    EXPECT_GT(floor, 0);
}

TEST(KilledWriter, ReopensWithWholeCommitsAndNothingFlushedLost) {
    ScratchDir dir;
    const fs::path file = dir.Path() / "profile.db";
    TestSecret(); // made before the first fork, so parent and children share it

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The first rounds die while opening or creating the file; later ones at
    // any point of the write loop, checkpoints included.
    std::vector<int> delaysMs = {0, 0, 1, 2};
    std::uniform_int_distribution<int> delay(3, 80);
    while (delaysMs.size() < 16)
        delaysMs.push_back(delay(random));

    std::int32_t floor = 0; // highest counter known to be flushed so far
    int totalReports = 0;
    for (std::size_t round = 0; round < delaysMs.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delaysMs[round]) + " ms");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        Reports reports(pipeFds[0]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaysMs[round]);
        for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            reports.Drain(int(std::max<long long>(left, 1)));
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (reports.Drain(0)) {
        }
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself (exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        floor = std::max(floor, reports.Last());
        totalReports += reports.Count();

        LogCatcher log;
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store.Ok()) << store.Error().Describe();
        auto secure = SecureStore::Create(*store, TestSecret());
        ASSERT_TRUE(secure.Ok()) << secure.Error().Describe();
        EXPECT_EQ(SetAsideNames(dir.Path()), std::vector<std::string>());

        const std::int32_t n = store->GetInt("n", 0);
        // The writer may have died between Flush() and its report, so one more
        // than reported can be there; anything else is lost or invented data.
        EXPECT_TRUE(n == floor || n == floor + 1) << "read " << n << ", flushed " << floor;
        if (n == 0) {
            EXPECT_FALSE(store->HasKey("s"));
            EXPECT_FALSE(store->HasKey("sealed n"));
        } else {
            EXPECT_TRUE(store->GetString("s", "") == TextFor(n)) << "\"s\" does not belong to n = " << n;
            EXPECT_EQ(secure->GetInt("sealed n", -1), n);
        }
        EXPECT_EQ(log.Errors(), std::vector<std::string>());
        floor = n;
    }
    // Without this the rounds could all have died before writing anything.
    RecordProperty("flushes", totalReports);
    EXPECT_GT(totalReports, 0);
    EXPECT_GT(floor, 0);
}

} // namespace
} // namespace horde::storagetest
