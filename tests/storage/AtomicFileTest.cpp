// Replacing a file whole: the new bytes or the old, never a part, and no
// temporary file left behind whichever way it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "datafiles/TestFiles.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/WriteFaults.h"

namespace horde {
namespace {

// Binary mode keeps newline translation from hiding a difference in the bytes. A file that cannot
// be opened also gives an empty string, so an empty result does not prove that the file exists.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks at the direct entries of the folder only, which is enough where the target file lies in
// that same folder. The marker may stand anywhere in the name.
bool LeftoverTemp(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneWhole) {
    test::ScratchDir dir;
    const auto file = dir.Path() / "schedule.json";
    ASSERT_TRUE(WriteFileAtomically(file, "a much longer first version\n").Ok());
    EXPECT_EQ(Contents(file), "a much longer first version\n");
    ASSERT_TRUE(WriteFileAtomically(file, "short\n").Ok());
    EXPECT_EQ(Contents(file), "short\n"); // nothing of the longer old one is left at the end
    // Empty content is a valid write and must empty the file, not be skipped.
    ASSERT_TRUE(WriteFileAtomically(file, "").Ok());
    EXPECT_EQ(Contents(file), "");
    EXPECT_FALSE(LeftoverTemp(dir.Path()));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
    struct Case {
        const char* name;
        storage::WriteFault fault;
        const char* expected;
    };
    const Case cases[] = {
        {"disk full", storage::WriteFault::DiskFull, "the disk is full"},
        {"read-only", storage::WriteFault::ReadOnly, "could not create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const auto file = dir.Path() / "schedule.json";
        ASSERT_TRUE(WriteFileAtomically(file, "old\n").Ok());
        // Set only after the old content is in place, and cleared straight after the one write.
        // The clearing comes before the ASSERTs because a failed ASSERT leaves the test at once,
        // and the fault would then stay on for later writes.
        storage::SetWriteFault(c.fault);
        Result<void> written = WriteFileAtomically(file, "new\n");
        storage::SetWriteFault(storage::WriteFault::None);
        ASSERT_FALSE(written.Ok());
        EXPECT_NE(written.Error().Describe().find(file.string()), std::string::npos) << written.Error().Describe();
        EXPECT_NE(written.Error().Describe().find(c.expected), std::string::npos) << written.Error().Describe();
        EXPECT_EQ(Contents(file), "old\n");
        EXPECT_FALSE(LeftoverTemp(dir.Path()));
    }
}

TEST(AtomicFile, AMissingFolderIsAnErrorNamingTheFile) {
    test::ScratchDir dir;
    const auto file = dir.Path() / "no" / "schedule.json";
    Result<void> written = WriteFileAtomically(file, "x");
    ASSERT_FALSE(written.Ok());
    EXPECT_NE(written.Error().Describe().find(file.string()), std::string::npos) << written.Error().Describe();
    // The failed write must not have created the parent folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no"));
}

} // namespace
} // namespace horde
