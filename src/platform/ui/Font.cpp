/*
 * Reads a TrueType font's metrics through stb_truetype and measures text with them. FromBytes
 * builds a Font around the file's bytes, and the metric methods scale font units to the requested
 * size. Measure decodes the text into glyphs, gives each an advance and then breaks them into
 * lines. FontLibrary loads a font on the first request for its name and keeps the result, failed
 * loads included.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

// stb_truetype's functions stay private to this file, so another user of the library
// (the renderer's glyph atlas) can include its own copy.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
// Static copies of the functions this file does not call would each warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace Platform {

struct Font::Impl {
    // `info` points into this buffer, so the bytes must stay in place and unchanged while it is in
    // use.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEm = 1.0f;
};

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (impl->bytes.empty())
        return nullptr;
    // Index 0 is the first font of a collection or the only one of a plain file; a negative offset
    // means no font was recognised.
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset))
        return nullptr;
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // The scale that maps the em square to one unit.
    impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    std::unique_ptr<Font> font(new Font());
    font->_impl = std::move(impl);
    return font;
}

float Font::Advance(char32_t cp, char32_t next, float fontSize) const {
    int advance = 0, bearing = 0;
    const int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(cp));
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
    int kern = 0;
    if (next)
        kern = stbtt_GetGlyphKernAdvance(
            &_impl->info, glyph, stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(next)));
    // Kerning is added in font units before scaling. With 2048 units per em, a sum of 1024 at size
    // 32 gives 16.
    return static_cast<float>(advance + kern) * fontSize / _impl->unitsPerEm;
}

float Font::Ascent(float fontSize) const {
    return static_cast<float>(_impl->ascent) * fontSize / _impl->unitsPerEm;
}
float Font::Descent(float fontSize) const {
    return static_cast<float>(_impl->descent) * fontSize / _impl->unitsPerEm;
}
float Font::LineGap(float fontSize) const {
    return static_cast<float>(_impl->lineGap) * fontSize / _impl->unitsPerEm;
}

const std::vector<unsigned char>& Font::Bytes() const {
    return _impl->bytes;
}

char32_t Font::DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes, read from the high bits of the lead byte; -1 marks a byte
    // that cannot start a sequence.
    const int n = b < 0x80           ? 0
                  : (b >> 5) == 0x6  ? 1
                  : (b >> 4) == 0xE  ? 2
                  : (b >> 3) == 0x1E ? 3
                                     : -1;
    if (n < 0) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for n = 1, 2 or 3.
    // The bytes E2 82 AC build up 0x2, 0x82 and then 0x20AC.
    char32_t cp = n == 0 ? b : (b & (0x3F >> n));
    for (int k = 1; k <= n; ++k) {
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            // Only the lead byte is given up, so a valid character right after a cut-off sequence
            // is still decoded.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += n + 1;
    return cp;
}

namespace {

struct Glyph {
    std::size_t begin, end;
    char32_t cp;
    float advance;
};

}  // namespace

TextMeasure Font::Measure(std::string_view text, float fontSize, float wrapWidth,
                          float lineSpacing) const {
    TextMeasure m;
    m.ascent = Ascent(fontSize);
    m.lineHeight = (Ascent(fontSize) - Descent(fontSize) + LineGap(fontSize)) * lineSpacing;

    std::vector<Glyph> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t cp = DecodeUtf8(text, i);
        glyphs.push_back({at, i, cp, 0.0f});
    }
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        // A glyph before a line break or at the end of the text has no partner to kern with.
        const char32_t next =
            g + 1 < glyphs.size() && glyphs[g + 1].cp != '\n' ? glyphs[g + 1].cp : 0;
        glyphs[g].advance = glyphs[g].cp == '\n' ? 0.0f : Advance(glyphs[g].cp, next, fontSize);
    }

    auto widthOf = [&](std::size_t from, std::size_t to) {  // glyph indices, trailing spaces off
        while (to > from && glyphs[to - 1].cp == ' ')
            --to;
        float w = 0.0f;
        for (std::size_t k = from; k < to; ++k)
            w += glyphs[k].advance;
        return w;
    };
    auto push = [&](std::size_t from, std::size_t to) {
        TextLine line;
        // An empty line at the end has no glyph to take its offset from, so it begins and ends at
        // the end of the text.
        line.begin = from < glyphs.size() ? glyphs[from].begin : text.size();
        line.end = to > from ? glyphs[to - 1].end : line.begin;
        line.width = widthOf(from, to);
        m.lines.push_back(line);
    };

    std::size_t start = 0;
    float width = 0.0f;
    // SIZE_MAX means that the current line has no space to break at.
    std::size_t lastSpace = SIZE_MAX;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const Glyph& gl = glyphs[g];
        if (gl.cp == '\n') {
            push(start, g);
            start = g + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (gl.cp == ' ')
            lastSpace = g;
        // A space never triggers a wrap, and g > start leaves at least one glyph on each wrapped
        // line, even when the wrap width is narrower than that glyph.
        if (wrapWidth > 0.0f && gl.cp != ' ' && width + gl.advance > wrapWidth && g > start) {
            // With advances of 10 and a wrap width of 35, "ab cd" overflows at c (30 + 10): the
            // line ends at the space, and the next starts at c. Without a space the break falls
            // right before the current glyph.
            std::size_t breakAt = lastSpace != SIZE_MAX && lastSpace > start ? lastSpace : g;
            push(start, breakAt);
            start = breakAt;
            while (start < glyphs.size() && glyphs[start].cp == ' ')
                ++start;
            // Glyphs between the break and g have moved to the new line, so their advances are
            // summed again; g itself is added below.
            width = 0.0f;
            for (std::size_t k = start; k < g; ++k)
                width += glyphs[k].advance;
            lastSpace = SIZE_MAX;
        }
        width += gl.advance;
    }
    // Runs even when no glyph is left, so empty text measures as one empty line and a final '\n'
    // adds one.
    push(start, glyphs.size());

    for (const TextLine& l : m.lines)
        m.width = std::max(m.width, l.width);
    m.height = m.lineHeight * static_cast<float>(m.lines.size());
    return m;
}

FontLibrary::~FontLibrary() = default;

const Font* FontLibrary::Get(const std::string& name) const {
    if (auto it = _fonts.find(name); it != _fonts.end())
        return it->second.get();
    const std::filesystem::path file = _dir / "fonts" / (name + ".ttf");
    // A missing file reads as no bytes, which FromBytes answers with null, so it ends in the same
    // error as a malformed one.
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::unique_ptr<Font> font = Font::FromBytes(std::move(bytes));
    if (!font)
        Log::Error("Font \"{}\" cannot be read from \"{}\"", name, file.string());
    const Font* raw = font.get();
    // A null is stored too, which keeps a bad name from being read and reported again. The map
    // owns the font, so the returned pointer is valid as long as the library lives.
    _fonts.emplace(name, std::move(font));
    return raw;
}

}  // namespace Platform
