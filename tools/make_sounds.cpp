// Synthesises the game's sound effects and writes them as 16-bit mono 44.1 kHz WAV files.
// Usage: make_sounds <outdir>. The output is deterministic, so the committed files in
// content/sounds can be regenerated and compared byte for byte.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

// Little-endian writes: the RIFF layout is fixed, whatever the host's byte order.
void Put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xffff));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
    std::ofstream f(path, std::ios::binary);
    if (!f)
        return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    Put32(f, 16);         // PCM format chunk size
    Put16(f, 1);          // PCM
    Put16(f, 1);          // mono
    Put32(f, kRate);      // sample rate
    Put32(f, kRate * 2);  // byte rate
    Put16(f, 2);          // block align
    Put16(f, 16);         // bits per sample
    f.write("data", 4);
    Put32(f, dataBytes);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(f, static_cast<uint16_t>(v));
    }
    return static_cast<bool>(f);
}

Samples Render(double seconds, const std::function<double(double)>& signal) {
    Samples out(static_cast<size_t>(std::lround(seconds * kRate)));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(signal(static_cast<double>(i) / kRate));
    }
    return out;
}

// A bright but soft tone: a sine with a little of its octave and twelfth.
double Tone(double phase) {
    return std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase);
}

// Attack-decay envelope for a note starting at 0: short fade-in against clicks, then decay.
double Pluck(double t, double attack, double decay) {
    if (t < 0.0)
        return 0.0;
    return std::min(1.0, t / attack) * std::exp(-t / decay);
}

// C major arpeggio up to the octave, each note ringing under the next.
Samples Win() {
    constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.50};
    constexpr double kGap = 0.12;
    constexpr double kLength = 0.8;
    return Render(kLength, [&](double t) {
        double v = 0.0;
        for (int n = 0; n < 4; ++n) {
            const double local = t - n * kGap;
            const double decay = n == 3 ? 0.22 : 0.12;
            v += Tone(kTau * kNotes[n] * local) * Pluck(local, 0.005, decay);
        }
        const double fadeOut = std::clamp((kLength - t) / 0.05, 0.0, 1.0);
        return 0.28 * v * fadeOut;
    });
}

// A tone gliding down a fifth and fading, with a slow wobble to make it sound deflated.
Samples Lose() {
    constexpr double kLength = 0.8;
    constexpr double kStart = 392.0;
    constexpr double kEnd = 196.0;
    // Exponential glide; the phase is the integral of the frequency.
    const double k = std::log(kEnd / kStart) / kLength;
    return Render(kLength, [&](double t) {
        const double phase = kTau * kStart * (std::exp(k * t) - 1.0) / k;
        const double wobble = 1.0 + 0.15 * std::sin(kTau * 6.0 * t);
        const double env = std::min(1.0, t / 0.01) * std::clamp((kLength - t) / 0.3, 0.0, 1.0);
        return 0.45 * Tone(phase) * wobble * env;
    });
}

// A short tick: a high sine with a sliver of noise, gone in 40 ms.
Samples Click() {
    uint32_t seed = 0x2545F491u;
    return Render(0.04, [&](double t) {
        seed = seed * 1664525u + 1013904223u;  // deterministic noise
        const double noise =
            static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double env = std::min(1.0, t / 0.0005) * std::exp(-t / 0.006);
        return 0.6 * env * (0.8 * std::sin(kTau * 2200.0 * t) + 0.2 * noise);
    });
}

// A low A minor pad under a slow tremolo. Every frequency is a multiple of 1/kLength, so
// each partial completes whole cycles and the last sample leads straight into the first.
Samples Ambient() {
    constexpr double kLength = 4.0;
    constexpr double kPartials[][2] = {
        {110.0, 0.40},  {110.5, 0.25},  // root with a slow beating twin
        {130.75, 0.30},                 // minor third
        {165.0, 0.30},  {164.5, 0.18},  // fifth
        {220.0, 0.12},                  // octave
    };
    return Render(kLength, [&](double t) {
        double v = 0.0;
        for (const auto& p : kPartials)
            v += p[1] * std::sin(kTau * p[0] * t);
        const double tremolo = 0.75 + 0.25 * std::sin(kTau * 0.5 * t);  // 2 cycles per loop
        return 0.22 * v * tremolo;
    });
}

// The web shot: a quick downward chirp with a breath of noise, like a stretched band let go.
Samples WebShoot() {
    uint32_t seed = 0x1B873593u;
    constexpr double kLength = 0.18;
    return Render(kLength, [&](double t) {
        seed = seed * 1664525u + 1013904223u;
        const double noise =
            static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double phase = kTau * (1800.0 * t - 3500.0 * t * t);  // 1800 Hz gliding down
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.05);
        return 0.5 * env * (0.75 * std::sin(phase) + 0.25 * noise);
    });
}

// The leap: a rising whoosh, a tone sliding up an octave under soft noise.
Samples Leap() {
    uint32_t seed = 0x68E31DA4u;
    constexpr double kLength = 0.3;
    return Render(kLength, [&](double t) {
        seed = seed * 1664525u + 1013904223u;
        const double noise =
            static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double phase = kTau * (300.0 * t + 500.0 * t * t);  // 300 Hz up to 600 Hz
        const double env = std::sin(std::numbers::pi * t / kLength);
        return 0.35 * env * (0.6 * Tone(phase) + 0.4 * noise);
    });
}

// The hero falling: a low thump that dies fast.
Samples Thud() {
    constexpr double kLength = 0.35;
    return Render(kLength, [&](double t) {
        const double phase = kTau * (90.0 * t - 60.0 * t * t);
        return 0.7 * Pluck(t, 0.002, 0.08) * std::sin(phase);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    const struct {
        const char* name;
        Samples samples;
    } sounds[] = {
        {"Win", Win()},           {"Lose", Lose()}, {"Click", Click()}, {"Ambient", Ambient()},
        {"WebShoot", WebShoot()}, {"Leap", Leap()}, {"Thud", Thud()},
    };

    int failures = 0;
    for (const auto& s : sounds) {
        const auto path = outDir / (std::string(s.name) + ".wav");
        if (WriteWav(path, s.samples)) {
            std::printf("%s: %.3f s\n", path.string().c_str(),
                        static_cast<double>(s.samples.size()) / kRate);
        } else {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
