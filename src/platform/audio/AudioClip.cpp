#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"

namespace Platform {

namespace {

std::shared_ptr<AudioClip> Fail(const std::filesystem::path& path, std::string_view problem,
                                std::string* error) {
    if (error != nullptr)
        *error = fmt::format("Audio: cannot load '{}': {}", path.string(), problem);
    return nullptr;
}

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// One stream does format, channel and rate conversion in one pass; a mono file comes out
// with the same signal on both sides.
Stream NewStream(const SDL_AudioSpec& from) {
    return Stream(SDL_NewAudioStream(from.format, from.channels, from.freq, AUDIO_F32SYS,
                                     AudioClip::kChannels, AudioClip::kSampleRate));
}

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
    in.read(head, sizeof head);
    // SDL also reads a file that starts at "WAVE", without the RIFF header around it.
    std::uintmax_t at;
    if (in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0)
        at = 12;
    else if (in.gcount() >= 4 && std::memcmp(head, "WAVE", 4) == 0)
        at = 4;
    else
        return {};  // not a WAVE file at all: SDL says what is wrong
    in.clear();
    char chunk[8];
    while (at + sizeof chunk <= fileSize && in.seekg(static_cast<std::streamoff>(at)) &&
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

// What SDL_LoadWAV returned, owned so every path frees it.
struct AudioClip::Source {
    std::filesystem::path path;
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    int frameBytes = 0;
    ~Source() { SDL_FreeWAV(data); }
};

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples)
    : _name(std::move(name)), _samples(std::move(stereoSamples)) {
    _samples.resize(_samples.size() - _samples.size() % kChannels);
    _frames = static_cast<int64_t>(_samples.size()) / kChannels;
}

AudioClip::AudioClip(std::string name, int64_t frames, std::unique_ptr<Source> source)
    : _name(std::move(name)), _frames(frames), _source(std::move(source)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Fail(path, "file not found", error);
    if (std::string problem = ChunkPastTheEnd(path, std::filesystem::file_size(path, ec));
        !ec && !problem.empty())
        return Fail(path, problem, error);

    auto source = std::make_unique<Source>();
    source->path = path;
    if (SDL_LoadWAV(path.string().c_str(), &source->wav, &source->data, &source->length) ==
        nullptr) {
        return Fail(path, fmt::format("not a readable WAV file ({})", SDL_GetError()), error);
    }
    if (source->length == 0)
        return Fail(path, "the file holds no samples", error);

    const SDL_AudioSpec& wav = source->wav;
    source->frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (source->frameBytes <= 0 || wav.freq <= 0)
        return Fail(path, "unsupported format", error);
    if (wav.freq < kMinSourceRate || wav.freq > kMaxSourceRate)
        return Fail(path, fmt::format("unsupported sample rate {} Hz", wav.freq), error);
    // Building the stream is what refuses a format SDL cannot convert; it is cheap, unlike
    // running it, so a file that will never convert is found here rather than at its first
    // play.
    if (!NewStream(wav))
        return Fail(path, fmt::format("unsupported format ({})", SDL_GetError()), error);

    const int inFrames = static_cast<int>(source->length) / source->frameBytes;
    const auto frames =
        static_cast<int64_t>(std::llround(static_cast<double>(inFrames) * kSampleRate / wav.freq));
    if (frames == 0)
        return Fail(path, "the file holds no samples", error);

    return std::shared_ptr<AudioClip>(
        new AudioClip(path.stem().string(), frames, std::move(source)));
}

void AudioClip::Prepare() {
    if (Prepared())
        return;
    // The source goes whatever happens: a clip is converted once, or stays silent.
    const std::unique_ptr<Source> source = std::move(_source);
    const SDL_AudioSpec& wav = source->wav;

    // SDL 2.26's resampler keeps its look-ahead to itself even on flush, which cuts ~12 ms off
    // the end. A tenth of a second of silence after the data pushes all of it out; the result
    // is then cut to the exact converted length.
    const int inFrames = static_cast<int>(source->length) / source->frameBytes;
    const Uint8 silence = SDL_AUDIO_ISSIGNED(wav.format) ? 0x00 : 0x80;
    const std::vector<Uint8> padding(static_cast<size_t>(wav.freq / 10 + 1) * source->frameBytes,
                                     silence);
    Stream stream = NewStream(wav);
    std::vector<float> samples(static_cast<size_t>(_frames) * kChannels);
    const bool converted =
        stream &&
        SDL_AudioStreamPut(stream.get(), source->data, inFrames * source->frameBytes) == 0 &&
        SDL_AudioStreamPut(stream.get(), padding.data(), static_cast<int>(padding.size())) == 0 &&
        SDL_AudioStreamFlush(stream.get()) == 0 &&
        SDL_AudioStreamGet(stream.get(), samples.data(),
                           static_cast<int>(samples.size() * sizeof(float))) >= 0;
    if (!converted) {
        Log::Error("Audio: cannot convert '{}' ({}); the clip stays silent", source->path.string(),
                   SDL_GetError());
        return;
    }
    // Should the stream give less than the exact length, the rest stays silent.
    _samples = std::move(samples);
}

}  // namespace Platform
