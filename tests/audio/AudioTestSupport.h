#pragma once
// Shared by the audio tests: an engine with the audio layer up in a chosen
// way, a clock to run it forward, and small measurements of rendered sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Music.h"

namespace horde::test {

constexpr double kFrame = 1.0 / 60.0;

// How a test brings audio up: the three ways the game can end up running.
enum class AudioMode { NoDevice, Dummy, Uninitialised };

inline const char* ModeName(AudioMode m) {
    switch (m) {
    case AudioMode::NoDevice:
        return "NoDevice";
    case AudioMode::Dummy:
        return "Dummy";
    case AudioMode::Uninitialised:
        return "Uninitialised";
    }
    return "?";
}

inline void StartAudio(AudioMode mode) {
    if (mode == AudioMode::Dummy) {
        AudioSystem::Init(true);
    } else if (mode == AudioMode::NoDevice) {
        AudioConfig config;
        config.driver = "no-such-driver";
        config.fallbackDriver = "no-such-fallback";
        AudioSystem::Init(config);
    }
}

// Platform, audio in the given mode, an engine, a clean mixer; all undone after.
class AudioFixture {
public:
    explicit AudioFixture(AudioMode mode = AudioMode::NoDevice) {
        Platform::Init({true});
        {
            LogCatcher quiet; // the "no device" line is expected here
            StartAudio(mode);
        }
        AudioMixer::Reset();
    }
    ~AudioFixture() {
        Music::Stop();
        AudioSystem::StopAll();
        AudioMixer::Reset();
        AudioSystem::Shutdown();
        Platform::Shutdown();
    }
    void Run(double seconds) {
        long frames = std::lround(seconds / kFrame);
        // The frame steps the audio itself (fades, finished channels): nothing else to call here.
        for (long i = 0; i < frames; ++i)
            engine.Frame(kFrame);
    }
    Engine engine;
};

// A clip of constant level lasting `seconds`.
inline std::shared_ptr<AudioClip> Tone(double seconds, const char* name = "tone") {
    std::vector<float> s(std::size_t(std::lround(seconds * AudioClip::kSampleRate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(0.5 * std::sin(i * 0.05));
    return AudioClip::FromFloat(name, std::move(s));
}

// Sign changes per second over [from, to) of the samples: twice the pitch of a plain tone.
inline double CrossingsPerSecond(const std::vector<float>& s, std::size_t from = 0, std::size_t to = 0) {
    if (to == 0 || to > s.size()) to = s.size();
    if (to <= from + 1) return 0;
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n * double(AudioClip::kSampleRate) / double(to - from);
}

inline double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = 0) {
    if (to == 0 || to > s.size()) to = s.size();
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

inline double LargestStep(const std::vector<float>& s) {
    double m = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        m = std::max(m, double(std::abs(s[i] - s[i - 1])));
    return m;
}

} // namespace horde::test
