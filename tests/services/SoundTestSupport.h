#pragma once
// Shared by the sound player tests: a profile in a scratch folder, the audio
// layer on the dummy driver with an engine, and the shipped sound bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "datafiles/TestFiles.h"
#include "home/DataSaved.h"
#include "home/UtilGame.h"
#include "platform/audio/SoundBank.h"
#include "platform/storage/Profile.h"

namespace horde::test {

// Open for the whole test, and still open while the engine takes its objects down.
class ProfileScope {
public:
    explicit ProfileScope(const std::filesystem::path& dir) {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        EXPECT_TRUE(Profile::Open(dir).Ok());
    }
    ~ProfileScope() { (void)Profile::Close(); }
};

class BankScope {
public:
    BankScope() { EXPECT_TRUE(SoundBank::Load(HORDE_SOURCE_DATA_DIR).empty()); }
    ~BankScope() { SoundBank::Clear(); }
};

// Members go in reverse: bank, then engine and audio, then the profile.
class SoundFixture : public testing::Test {
protected:
    ScratchDir dir;
    ProfileScope profile{dir.Path()};
    AudioFixture audio{AudioMode::Dummy};
    BankScope bank;

    void Run(double seconds) { audio.Run(seconds); }
    void Frame() { audio.Run(kFrame); }
};

// How far apart two sounds are: the level of their difference (the shorter
// padded with silence) against the louder of the two.
inline double RelativeDifference(const std::vector<float>& a, const std::vector<float>& b) {
    std::size_t n = std::max(a.size(), b.size());
    double diff = 0, ea = 0, eb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double x = i < a.size() ? a[i] : 0.0, y = i < b.size() ? b[i] : 0.0;
        diff += (x - y) * (x - y);
        ea += x * x;
        eb += y * y;
    }
    double louder = std::max(ea, eb);
    return louder > 0 ? std::sqrt(diff / louder) : 0.0;
}

} // namespace horde::test
