#pragma once
// A sound in the mixer's own format, so mixing never converts or resamples anything but
// pitch. A clip read from a file knows its length at once but converts its samples only
// when something is about to mix them (see Prepare): a run that never sounds it (a
// headless run, a sound not played yet) never pays for the conversion.
//
// Threading: Load and Prepare run on the main thread. Once prepared a clip never changes,
// so the audio thread reads its samples without a lock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    // The mixer format: interleaved float32 stereo at 48 kHz. A frame of a clip is a frame
    // of output at pitch 1.
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Reads a WAV file (any format SDL_LoadWAV reads) and checks that it converts to the
    // mixer format; the conversion itself waits for Prepare. A missing, unreadable or
    // malformed file returns null and, when `error` is given, a text naming the file and the
    // problem. Never throws.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error);

    // Builds a clip from interleaved stereo samples already in the mixer format (procedural
    // sounds, tests); it is prepared from the start. A trailing half frame is dropped.
    AudioClip(std::string name, std::vector<float> stereoSamples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Known before the samples are: a voice keeps time with a clip that was never converted.
    int64_t Frames() const { return _frames; }
    float LengthSeconds() const { return static_cast<float>(Frames()) / kSampleRate; }

    // Converts the file's samples to the mixer format, once; later calls return at once.
    // Main thread only, and before the clip is handed to the audio thread. A conversion that
    // fails logs one error and leaves the clip silent (Samples() stays empty) at its length.
    void Prepare();
    bool Prepared() const { return _source == nullptr; }
    // 2 * Frames() floats once prepared; empty before, or when the conversion failed.
    std::span<const float> Samples() const { return _samples; }

private:
    struct Source;  // the file's samples as read, until Prepare converts them

    AudioClip(std::string name, int64_t frames, std::unique_ptr<Source> source);

    std::string _name;
    int64_t _frames = 0;
    std::vector<float> _samples;
    std::unique_ptr<Source> _source;
};

}  // namespace Platform
