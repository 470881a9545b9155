#pragma once
// A data folder that the game must refuse: both `horde --check-data` and a
// headless start-up stop, and both print the expected error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde::test {

// Copies the shipped data, lets `change` break it, and runs the program twice on it.
inline void ExpectCheckAndStartUpRefuse(const std::function<void(const std::filesystem::path&)>& change,
                                        const std::string& expected) {
    ScratchDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    CopyData(data);
    change(data);

    Outcome check = RunHorde("--check-data --data-dir " + data.string());
    EXPECT_NE(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find(expected), std::string::npos) << check.output;

    Outcome start = RunHorde("--headless --seconds 1 --data-dir " + data.string() + " --profile-dir " +
                             (dir.Path() / "profile").string());
    EXPECT_EQ(start.exitCode, 1) << start.output;
    EXPECT_NE(start.output.find(expected), std::string::npos) << start.output;
}

} // namespace horde::test
