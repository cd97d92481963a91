// Sound clips (content/sounds/*.wav): a WAV file read, then converted to the mixer format
// as before its first play. SDL parses the header; the sizes and the conversion are ours.

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

using namespace Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fuzz::ScratchDir dir;
    const auto file = dir.Write("clip.wav", Fuzz::Bytes(data, size));
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioClip::Load(file, &error);
    if (!clip) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(clip->Frames() > 0);
    // What the mixer does before the first play: convert, or stay silent at its length.
    clip->Prepare();
    FUZZ_REQUIRE(clip->Prepared());
    FUZZ_REQUIRE(clip->Samples().empty() ||
                 clip->Samples().size() ==
                     static_cast<size_t>(clip->Frames()) * AudioClip::kChannels);
    return 0;
}
