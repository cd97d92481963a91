// Sound clips (content/sounds/*.wav): a WAV file read and converted to the mixer format.
// SDL parses the header; the sizes and the conversion after it are ours.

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
    // The mixer reads whole stereo frames.
    FUZZ_REQUIRE(clip->Samples().size() % AudioClip::kChannels == 0);
    FUZZ_REQUIRE(clip->Frames() > 0);
    return 0;
}
