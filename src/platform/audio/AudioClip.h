#pragma once
// A sound in memory: mono PCM at 44.1 kHz plus, while a sound device is open,
// the mixer chunk made from it. Clips are shared (std::shared_ptr) so that a
// channel playing one keeps it alive.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace horde {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples are mono; floats are clamped to [-1, 1].
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> samples);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    double length() const { return double(m_samples.size()) / kSampleRate; } // seconds
    std::size_t sampleCount() const { return m_samples.size(); }
    const std::vector<float>& samples() const { return m_samples; }

    // [SECTION] Mixer chunks (AudioSystem only)
    // Pitch is quantised to steps of 0.01 and clamped to [0.1, 4]; a pitched
    // chunk is the clip resampled, made once and kept. Returns nullptr when no
    // device is open.
    static float QuantisePitch(float pitch);
    Mix_Chunk* Chunk(float pitch = 1) const;
    // Length in seconds when played at this pitch (the resampled length).
    double LengthAtPitch(float pitch) const;
    // Frees every chunk of every clip; called before the device closes.
    static void ReleaseAllChunks();

private:
    AudioClip(std::string name, std::vector<float> samples);
    std::vector<float> Resampled(float pitch) const;
    void ReleaseChunks() const;

    struct PitchedChunk {
        std::vector<uint8_t> bytes; // S16 stereo, the mixer's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    std::string m_name;
    std::vector<float> m_samples;
    mutable std::map<int, PitchedChunk> m_chunks; // by pitch in hundredths
};

} // namespace horde
