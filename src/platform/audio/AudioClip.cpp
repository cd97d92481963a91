#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Platform {

namespace {

std::shared_ptr<AudioClip> Fail(const std::filesystem::path& path, std::string_view problem,
                                std::string* error) {
    if (error != nullptr)
        *error = fmt::format("Audio: cannot load '{}': {}", path.string(), problem);
    return nullptr;
}

// Owns what SDL_LoadWAV returns so every exit path frees it.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// Rates a sound file is recorded at; one outside them is a damaged header, and trusting it
// sizes the conversion buffers by it (a rate of 1 Hz makes a 1 KB file 200 MB of samples).
constexpr int kMinSourceRate = 1000;
constexpr int kMaxSourceRate = 384000;

// SDL allocates what a chunk's header claims before reading it, so a damaged file of 2 KB
// whose data chunk claims 4 GB gets 4 GB (and is then played cut short). The chunk headers
// are walked here first: a chunk that runs past the end of the file is refused.
std::string ChunkPastTheEnd(const std::filesystem::path& path, std::uintmax_t fileSize) {
    std::ifstream in(path, std::ios::binary);
    char head[12];
    if (!in.read(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return {};  // not RIFF WAVE at all: SDL says what is wrong
    std::uintmax_t at = sizeof head;
    char chunk[8];
    while (fileSize - at >= sizeof chunk && in.seekg(static_cast<std::streamoff>(at)) &&
           in.read(chunk, sizeof chunk)) {
        const std::uint32_t length =
            static_cast<std::uint8_t>(chunk[4]) | static_cast<std::uint8_t>(chunk[5]) << 8 |
            static_cast<std::uint8_t>(chunk[6]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(chunk[7])) << 24;
        const std::uintmax_t left = fileSize - at - sizeof chunk;
        if (length > left) {
            return fmt::format("the file is cut short: its \"{}\" chunk claims {} bytes, {} follow",
                               std::string_view(chunk, 4), length, left);
        }
        at += sizeof chunk + length + (length & 1);
    }
    return {};
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples)
    : _name(std::move(name)), _samples(std::move(stereoSamples)) {
    _samples.resize(_samples.size() - _samples.size() % kChannels);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Fail(path, "file not found", error);
    if (std::string problem = ChunkPastTheEnd(path, std::filesystem::file_size(path, ec));
        !ec && !problem.empty())
        return Fail(path, problem, error);

    SDL_AudioSpec source{};
    WavBuffer wav;
    if (SDL_LoadWAV(path.string().c_str(), &source, &wav.data, &wav.length) == nullptr) {
        return Fail(path, fmt::format("not a readable WAV file ({})", SDL_GetError()), error);
    }
    if (wav.length == 0)
        return Fail(path, "the file holds no samples", error);
    if (source.freq < kMinSourceRate || source.freq > kMaxSourceRate)
        return Fail(path, fmt::format("unsupported sample rate {} Hz", source.freq), error);

    // The stream does format, channel and rate conversion in one pass; a mono file comes out
    // with the same signal on both sides.
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(SDL_NewAudioStream(
        source.format, source.channels, source.freq, AUDIO_F32SYS, kChannels, kSampleRate));
    if (!stream)
        return Fail(path, fmt::format("unsupported format ({})", SDL_GetError()), error);

    // SDL 2.26's resampler keeps its look-ahead to itself even on flush, which cuts ~12 ms off
    // the end. A tenth of a second of silence after the data pushes all of it out; the result
    // is then cut to the exact converted length.
    const int frameBytes = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    if (frameBytes <= 0 || source.freq <= 0)
        return Fail(path, "unsupported format", error);
    const int inFrames = static_cast<int>(wav.length) / frameBytes;
    const Uint8 silence = SDL_AUDIO_ISSIGNED(source.format) ? 0x00 : 0x80;
    const std::vector<Uint8> padding(static_cast<size_t>(source.freq / 10 + 1) * frameBytes,
                                     silence);
    if (SDL_AudioStreamPut(stream.get(), wav.data, inFrames * frameBytes) != 0 ||
        SDL_AudioStreamPut(stream.get(), padding.data(), static_cast<int>(padding.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return Fail(path, fmt::format("conversion failed ({})", SDL_GetError()), error);
    }

    const auto outFrames = static_cast<size_t>(
        std::llround(static_cast<double>(inFrames) * kSampleRate / source.freq));
    if (outFrames == 0)
        return Fail(path, "the file holds no samples", error);
    std::vector<float> samples(outFrames * kChannels);
    const int got = SDL_AudioStreamGet(stream.get(), samples.data(),
                                       static_cast<int>(samples.size() * sizeof(float)));
    if (got < 0)
        return Fail(path, fmt::format("conversion failed ({})", SDL_GetError()), error);
    samples.resize(static_cast<size_t>(got) / sizeof(float));

    return std::make_shared<AudioClip>(path.stem().string(), std::move(samples));
}

}  // namespace Platform
