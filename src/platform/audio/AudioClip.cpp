/*
 * Holds mono samples and turns them into mixer chunks, one for each quantised pitch, built when
 * first asked for and then cached in the clip. The samples stay fixed after construction; another
 * pitch means resampling them, then widening to 16-bit stereo. Each clip also enters itself in a
 * shared set for as long as it lives, so that one call can free the chunks of all clips before the
 * device closes. The samples survive that, and Chunk builds afresh once a device is open again.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/audio/AudioSystem.h"

namespace horde {
namespace {
// Every live clip, so the device can take its chunks back before it closes.
std::unordered_set<const AudioClip*>& LiveClips() {
    static std::unordered_set<const AudioClip*> clips;
    return clips;
}

// An integer key makes equal pitches match exactly: 1.004 and 1.0 both give 100 and share one
// chunk.
int PitchKey(float pitch) { return int(std::lround(AudioClip::QuantisePitch(pitch) * 100.0f)); }
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : m_name(std::move(name)), m_samples(std::move(samples)) {
    // The finite test comes first because clamp lets NaN through.
    for (float& s : m_samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    LiveClips().insert(this);
}

AudioClip::~AudioClip() {
    ReleaseChunks();
    LiveClips().erase(this);
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples) {
    // The constructor is private, which make_shared could not reach.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::span<const int16_t> samples) {
    std::vector<float> f(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        f[i] = float(samples[i]) / 32768.0f;
    return FromFloat(std::move(name), std::move(f));
}

float AudioClip::QuantisePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::round(std::clamp(pitch, 0.1f, 4.0f) * 100.0f) / 100.0f;
}

double AudioClip::LengthAtPitch(float pitch) const {
    double p = PitchKey(pitch) / 100.0;
    if (p == 1.0 || m_samples.empty()) return length();
    // Must agree with the count in Resampled: 44100 samples at pitch 2 give 22050, or 0.5 seconds.
    return std::ceil(double(m_samples.size()) / p) / kSampleRate;
}

std::vector<float> AudioClip::Resampled(float pitch) const {
    double p = PitchKey(pitch) / 100.0;
    if (p == 1.0 || m_samples.empty()) return m_samples;
    std::size_t n = std::size_t(std::ceil(double(m_samples.size()) / p));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Reads between neighbours a and b. At pitch 0.5, four samples give eight outputs; the
        // last has x = 3.5, where both indices stop at 3 and the final sample repeats.
        double x = double(i) * p;
        std::size_t a = std::min(std::size_t(x), m_samples.size() - 1);
        std::size_t b = std::min(a + 1, m_samples.size() - 1);
        float t = float(x - double(a));
        out[i] = m_samples[a] + (m_samples[b] - m_samples[a]) * t;
    }
    return out;
}

Mix_Chunk* AudioClip::Chunk(float pitch) const {
    if (!AudioSystem::IsDeviceOpen() || m_samples.empty()) return nullptr;
    int key = PitchKey(pitch);
    auto it = m_chunks.find(key);
    if (it != m_chunks.end()) return it->second.chunk;

    // The device is opened as 44.1 kHz signed 16-bit stereo with no changes
    // allowed, so the chunk is the mono samples written twice per frame.
    std::vector<float> mono = Resampled(pitch);
    PitchedChunk pc;
    pc.bytes.resize(mono.size() * 2 * sizeof(int16_t));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Scaling by 32767 keeps +1 within int16_t.
        auto v = int16_t(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(&pc.bytes[i * 4], &v, 2);
        std::memcpy(&pc.bytes[i * 4 + 2], &v, 2);
    }
    pc.chunk = Mix_QuickLoad_RAW(pc.bytes.data(), Uint32(pc.bytes.size()));
    if (!pc.chunk) return nullptr;
    Mix_Chunk* chunk = pc.chunk;
    // Moving the vector keeps its buffer, so the chunk's pointer into it stays valid; a copy would
    // not.
    m_chunks.emplace(key, std::move(pc));
    return chunk;
}

void AudioClip::ReleaseChunks() const {
    // Mix_FreeChunk halts any channel still playing the chunk; the bytes
    // belong to us (QuickLoad does not copy), so they go after it.
    for (auto& [key, pc] : m_chunks)
        if (pc.chunk) Mix_FreeChunk(pc.chunk);
    m_chunks.clear();
}

void AudioClip::ReleaseAllChunks() {
    for (const AudioClip* clip : LiveClips())
        clip->ReleaseChunks();
}

} // namespace horde
