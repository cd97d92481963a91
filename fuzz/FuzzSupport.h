#pragma once
// What the fuzz targets share: a scratch folder of their own for parsers that read
// files, and a quiet log (a parser that reports every bad input would spend the run
// writing to stderr).

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace Fuzz {

// A folder made once per process under $TMPDIR (the fuzz script points that at a folder
// it wipes, since libFuzzer does not always run static destructors on its way out).
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        _path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
        std::filesystem::path p = _path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    // Removes everything inside, so one input never sees the files of the one before.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(_path, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path _path;
};

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    static const bool quiet = [] {
        // FUZZ_LOG=1 shows the log again, to read what a kept input does.
        const char* show = std::getenv("FUZZ_LOG");
        Platform::Log::SetEchoToStderr(show && *show == '1');
        return true;
    }();
    (void)quiet;
}

// A property every input must keep; breaking it is a finding like a crash.
#define FUZZ_REQUIRE(condition)                                                                   \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

}  // namespace Fuzz
