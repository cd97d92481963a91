/*
 * Turns code points into glyph bitmaps packed in one page. A request is clamped, resolved to a
 * parsed font and looked up under a packed key; on a miss the glyph is measured, placed and
 * rasterised. Placement fills shelves from the top down, and a page without room is wiped, which
 * restarts the shelves and raises the generation. Glyph writes and wipes widen a single range of
 * dirty rows, which TakeDirtyRows hands over and resets.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>

#include "platform/ui/Font.h"

// A copy of stb_truetype private to this file (the toolkit's Font keeps its own for
// measuring).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace Platform {

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never bleeds
constexpr int kMaxPixelSize = 512;
}  // namespace

struct FontAtlas::FontInfo {
    stbtt_fontinfo info{};
    std::uint64_t id = 0;
    bool ok = false;
};

FontAtlas::FontAtlas(int pageSize)
    : _size(std::max(pageSize, 16)), _pixels(static_cast<std::size_t>(_size) * _size, 0) {
    // The first TakeDirtyRows returns the whole page, so its zeros get uploaded too.
    _dirtyLast = _size;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::TakeDirtyRows(int& first, int& last) {
    if (_dirtyFirst >= _dirtyLast)
        return false;
    first = _dirtyFirst;
    last = _dirtyLast;
    // An inverted range stands for "nothing dirty": the next glyph's min and max set both ends, so
    // rows 1 to 12 turn (2048, 0) into [1, 13).
    _dirtyFirst = _size;
    _dirtyLast = 0;
    return true;
}

void FontAtlas::Empty() {
    std::fill(_pixels.begin(), _pixels.end(), std::uint8_t{0});
    _glyphs.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    _dirtyFirst = 0;
    _dirtyLast = _size;
    ++_generation;
}

bool FontAtlas::Place(glm::ivec2 size, glm::ivec2& at) {
    const glm::ivec2 padded = size + 2 * kPadding;
    if (padded.x > _size || padded.y > _size)
        return false;
    // With a 2048 page and the shelf at 2040, a glyph 10 wide needs 12, so it opens a new shelf
    // and lands at x = 1.
    if (_shelfX + padded.x > _size) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + padded.y > _size)
        return false;
    at = {_shelfX + kPadding, _shelfY + kPadding};
    _shelfX += padded.x;
    _shelfHeight = std::max(_shelfHeight, padded.y);
    return true;
}

const AtlasGlyph* FontAtlas::Glyph(const Font& font, int pixelSize, char32_t cp) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::unique_ptr<FontInfo>& fi = _fonts[&font];
    if (!fi) {
        fi = std::make_unique<FontInfo>();
        // The entry is already in the map, so ids start at 1; entries are not removed, so ids stay
        // distinct.
        fi->id = static_cast<std::uint64_t>(_fonts.size());
        const std::vector<unsigned char>& bytes = font.Bytes();
        const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        // stb_truetype keeps a pointer to the bytes, not a copy, so they must stay in place while
        // this entry is used.
        fi->ok = offset >= 0 && stbtt_InitFont(&fi->info, bytes.data(), offset);
    }
    if (!fi->ok)
        return nullptr;
    // Code points take 21 bits, pixel sizes 10.
    const std::uint64_t key = (fi->id << 31) | (static_cast<std::uint64_t>(pixelSize) << 21) |
                              (static_cast<std::uint64_t>(cp) & 0x1FFFFF);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return &it->second;

    const float scale = stbtt_ScaleForMappingEmToPixels(&fi->info, static_cast<float>(pixelSize));
    const int glyph = stbtt_FindGlyphIndex(&fi->info, static_cast<int>(cp));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&fi->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    AtlasGlyph g;
    g.offset = {x0, y0};
    g.size = {std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (g.size.x > 0 && g.size.y > 0) {
        glm::ivec2 at(0);
        if (!Place(g.size, at)) {
            // This also clears `_glyphs`, so glyph pointers returned earlier dangle from here on.
            Empty();
            if (!Place(g.size, at))
                return nullptr;
        }
        stbtt_MakeGlyphBitmap(&fi->info, &_pixels[static_cast<std::size_t>(at.y) * _size + at.x],
                              g.size.x, g.size.y, _size, scale, scale, glyph);
        const float inv = 1.0f / static_cast<float>(_size);
        g.uvMin = glm::vec2(at) * inv;
        g.uvMax = glm::vec2(at + g.size) * inv;
        _dirtyFirst = std::min(_dirtyFirst, at.y);
        _dirtyLast = std::max(_dirtyLast, at.y + g.size.y);
    }
    return &_glyphs.emplace(key, g).first->second;
}

}  // namespace Platform
