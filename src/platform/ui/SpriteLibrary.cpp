#include "platform/ui/SpriteLibrary.h"

#include <array>
#include <fstream>

#include "platform/data/ContentName.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {

// A PNG starts with its 8-byte signature and then the IHDR chunk, whose first fields are
// the width and height as big-endian 32-bit numbers (bytes 16..23 of the file).
bool ReadPngSize(const std::filesystem::path& file, glm::ivec2& out) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()))
        return false;
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin()))
        return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
        return false;
    auto be = [&](int at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) |
                                head[at + 3]);
    };
    out = {be(16), be(20)};
    return out.x > 0 && out.y > 0;
}

}  // namespace

glm::ivec2 SpriteLibrary::Size(const std::string& name) const {
    if (auto it = _sizes.find(name); it != _sizes.end())
        return it->second;
    glm::ivec2 size(0);
    const std::filesystem::path file = _dir / "sprites" / (name + ".png");
    // A name from content picks a file below sprites/ and nothing else.
    if (!ValidContentName(name)) {
        Log::Error("Sprite \"{}\" cannot be read: not a content name (no \".\" or \"..\" parts)",
                   name);
        _sizes.emplace(name, size);
        return size;
    }
    if (!ReadPngSize(file, size)) {
        Log::Error("Sprite \"{}\" cannot be read from \"{}\"", name, file.string());
        size = glm::ivec2(0);
    }
    _sizes.emplace(name, size);
    return size;
}

}  // namespace Platform
