#pragma once
// Small synthetic clips whose samples are easy to predict after mixing, and a mixer set-up
// that opens no device.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace Platform::Testing {

// Every frame holds `value` on both sides, so a mixed frame is non-zero exactly while the
// voice plays and its level is the gain.
inline std::shared_ptr<AudioClip> ConstantClip(int frames, float value) {
    return std::make_shared<AudioClip>("Constant",
                                       std::vector<float>(frames * AudioClip::kChannels, value));
}

// Frame i holds i / frames, so a mixed frame tells where in the clip the voice was.
inline std::shared_ptr<AudioClip> RampClip(int frames) {
    std::vector<float> s(frames * AudioClip::kChannels);
    for (int i = 0; i < frames; ++i) {
        s[2 * i] = s[2 * i + 1] = static_cast<float>(i) / static_cast<float>(frames);
    }
    return std::make_shared<AudioClip>("Ramp", std::move(s));
}

// Spelled out field by field: GCC 12 warns about designated initialisers that skip fields.
inline AudioMixer::Options OfflineMixer(std::filesystem::path contentDir = {}) {
    AudioMixer::Options options;
    options.openDevice = false;
    options.contentDir = std::move(contentDir);
    return options;
}

}  // namespace Platform::Testing
