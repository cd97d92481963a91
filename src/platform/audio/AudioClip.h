#pragma once
// A sound held in memory in the mixer's own format, so mixing never converts or resamples
// anything but pitch. Immutable once built: the audio thread reads it without a lock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    // The mixer format: interleaved float32 stereo at 48 kHz. Every clip is converted to it
    // on load, so a frame of a clip is a frame of output at pitch 1.
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Reads a WAV file (any format SDL_LoadWAV reads) and converts it to the mixer format.
    // A missing, unreadable or malformed file returns null and, when `error` is given, a text
    // naming the file and the problem. Never throws.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error);

    // Builds a clip from interleaved stereo samples already in the mixer format (procedural
    // sounds, tests). A trailing half frame is dropped.
    AudioClip(std::string name, std::vector<float> stereoSamples);

    const std::string& Name() const { return _name; }
    int64_t Frames() const { return static_cast<int64_t>(_samples.size()) / kChannels; }
    float LengthSeconds() const { return static_cast<float>(Frames()) / kSampleRate; }
    std::span<const float> Samples() const { return _samples; }

private:
    std::string _name;
    std::vector<float> _samples;
};

}  // namespace Platform
