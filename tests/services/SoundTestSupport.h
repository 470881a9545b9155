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
#include "platform/audio/SoundBank.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"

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

// Two clips are told apart by length or by brightness (sign changes per
// second), each by more than a fifth: the measure the shipped cues are held to.
inline bool SoundDifferent(const std::vector<float>& a, const std::vector<float>& b) {
    double la = double(a.size()), lb = double(b.size());
    double ba = CrossingsPerSecond(a), bb = CrossingsPerSecond(b);
    return std::abs(la - lb) > 0.2 * std::max(la, lb) || std::abs(ba - bb) > 0.2 * std::max(ba, bb);
}

} // namespace horde::test
