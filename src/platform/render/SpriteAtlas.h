#pragma once
// SpriteAtlas: the pixels of the interface's sprites (content/sprites/<name>.png, read
// with stb_image), packed into RGBA texture pages so that a whole menu draws from one
// texture. Page 0 starts with a white patch that plain coloured rectangles sample.
// Each sprite is loaded once by name; a sprite that is missing or unreadable is reported
// once, as an error naming the file, and draws as a plain rectangle. A sprite larger
// than a page gets a page of its own.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

struct SpriteRegion {
    int page = 0;
    glm::ivec2 size{0};  // the sprite's pixels
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

class SpriteAtlas {
public:
    struct Page {
        glm::ivec2 size{0};
        std::vector<std::uint8_t> rgba;
        int dirtyFirst = 0, dirtyLast = 0;  // rows to upload, [first, last)
        // Shelf packing state.
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    explicit SpriteAtlas(std::filesystem::path contentDir = {}, int pageSize = 2048);

    // The sprite's place, loading it on first use; null when it cannot be read.
    const SpriteRegion* Find(const std::string& name);
    // A sprite made in code (tests, generated art): `rgba` holds size.x * size.y pixels.
    const SpriteRegion& Add(const std::string& name, glm::ivec2 size,
                            const std::vector<std::uint8_t>& rgba);
    // The white patch of page 0.
    const SpriteRegion& White() const { return _white; }

    int PageCount() const { return static_cast<int>(_pages.size()); }
    Page& PageAt(int index) { return _pages[static_cast<std::size_t>(index)]; }

private:
    SpriteRegion Pack(glm::ivec2 size, const std::uint8_t* rgba);
    bool PlaceOn(Page& page, glm::ivec2 padded, glm::ivec2& at);

    std::filesystem::path _dir;
    int _pageSize;
    std::vector<Page> _pages;
    SpriteRegion _white;
    std::map<std::string, std::optional<SpriteRegion>, std::less<>> _sprites;
};

}  // namespace Platform
