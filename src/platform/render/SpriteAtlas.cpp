#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <string>

#include "platform/data/ContentName.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/render/ImageFile.h"

namespace Platform {

namespace {
// Each sprite is framed by copies of its own edge pixels, so linear filtering at its
// border never picks up a neighbour.
constexpr int kPadding = 2;
}  // namespace

SpriteAtlas::SpriteAtlas(std::filesystem::path contentDir, int pageSize)
    : _dir(std::move(contentDir)), _pageSize(std::max(pageSize, 16)) {
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    _white = Pack({8, 8}, white.data());
    // Every corner samples the patch's middle, which filtering leaves pure white.
    _white.uvMin = _white.uvMax = (_white.uvMin + _white.uvMax) * 0.5f;
}

bool SpriteAtlas::PlaceOn(Page& page, glm::ivec2 padded, glm::ivec2& at) {
    if (padded.x > page.size.x || padded.y > page.size.y)
        return false;
    if (page.shelfX + padded.x > page.size.x) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + padded.y > page.size.y)
        return false;
    at = {page.shelfX, page.shelfY};
    page.shelfX += padded.x;
    page.shelfHeight = std::max(page.shelfHeight, padded.y);
    return true;
}

SpriteRegion SpriteAtlas::Pack(glm::ivec2 size, const std::uint8_t* rgba) {
    const glm::ivec2 padded = size + 2 * kPadding;
    int index = -1;
    glm::ivec2 at(0);
    for (std::size_t i = 0; i < _pages.size() && index < 0; ++i) {
        if (PlaceOn(_pages[i], padded, at))
            index = static_cast<int>(i);
    }
    if (index < 0) {
        Page page;
        page.size = glm::max(glm::ivec2(_pageSize), padded);
        page.rgba.assign(static_cast<std::size_t>(page.size.x) * page.size.y * 4, 0);
        page.dirtyLast = page.size.y;
        _pages.push_back(std::move(page));
        index = static_cast<int>(_pages.size()) - 1;
        PlaceOn(_pages.back(), padded, at);
    }
    Page& page = _pages[static_cast<std::size_t>(index)];
    for (int y = 0; y < padded.y; ++y) {
        const int sy = std::clamp(y - kPadding, 0, size.y - 1);
        // Rows of the image are top first; the page keeps them so, and the texture
        // coordinates below flip to match.
        for (int x = 0; x < padded.x; ++x) {
            const int sx = std::clamp(x - kPadding, 0, size.x - 1);
            const std::uint8_t* src = rgba + (static_cast<std::size_t>(sy) * size.x + sx) * 4;
            std::uint8_t* dst =
                &page.rgba[(static_cast<std::size_t>(at.y + y) * page.size.x + at.x + x) * 4];
            std::copy(src, src + 4, dst);
        }
    }
    page.dirtyFirst = std::min(page.dirtyFirst, at.y);
    page.dirtyLast = std::max(page.dirtyLast, at.y + padded.y);
    SpriteRegion r;
    r.page = index;
    r.size = size;
    const glm::vec2 inv = 1.0f / glm::vec2(page.size);
    // v grows downwards in the page; uvMin is the sprite's bottom-left as drawn.
    r.uvMin = glm::vec2(at.x + kPadding, at.y + kPadding + size.y) * inv;
    r.uvMax = glm::vec2(at.x + kPadding + size.x, at.y + kPadding) * inv;
    return r;
}

const SpriteRegion& SpriteAtlas::Add(const std::string& name, glm::ivec2 size,
                                     const std::vector<std::uint8_t>& rgba) {
    PLATFORM_CHECK(
        size.x > 0 && size.y > 0 && rgba.size() >= static_cast<std::size_t>(size.x) * size.y * 4,
        "sprite \"{}\" made in code: {} bytes for {} x {} pixels", name, rgba.size(), size.x,
        size.y);
    std::optional<SpriteRegion>& slot = _sprites[name];
    slot = Pack(size, rgba.data());
    return *slot;
}

const SpriteRegion* SpriteAtlas::Find(const std::string& name) {
    if (auto it = _sprites.find(name); it != _sprites.end())
        return it->second ? &*it->second : nullptr;
    std::optional<SpriteRegion>& slot = _sprites[name];
    // A name from content picks a file below sprites/ and nothing else.
    if (!ValidContentName(name)) {
        Log::Error("Sprite \"{}\" cannot be drawn: not a content name (no \".\" or \"..\" parts)",
                   name);
        return nullptr;
    }
    const std::filesystem::path file = _dir / "sprites" / (name + ".png");
    ImageData image;
    std::string error;
    if (!ReadImageFile(file, image, error)) {
        Log::Error("Sprite \"{}\" cannot be drawn: {}", name, error);
        return nullptr;
    }
    // The pages keep rows top first, as sprites made in code give them.
    const std::size_t row = static_cast<std::size_t>(image.size.x) * 4;
    std::vector<std::uint8_t> topFirst(image.rgba.size());
    for (int y = 0; y < image.size.y; ++y)
        std::copy_n(image.rgba.data() + row * static_cast<std::size_t>(image.size.y - 1 - y), row,
                    topFirst.data() + row * static_cast<std::size_t>(y));
    slot = Pack(image.size, topFirst.data());
    return &*slot;
}

}  // namespace Platform
