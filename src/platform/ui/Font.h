#pragma once
// Font: the metrics of a TrueType font (content/fonts/<name>.ttf) read with stb_truetype,
// and the one text measurement that layout and the renderer share. Sizes are font sizes
// in rectangle units: the em square is fontSize units tall, as text labels size it.
// FontLibrary loads each font once by name; a font that is missing or unreadable is
// reported once, as an error naming the file, and measures as nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct TextLine {
    std::size_t begin = 0, end = 0;  // byte range of the line in the text (no break)
    float width = 0.0f;
};

struct TextMeasure {
    std::vector<TextLine> lines;
    float width = 0.0f;       // the widest line
    float height = 0.0f;      // line count times the line height
    float lineHeight = 0.0f;  // ascent - descent + gap, times lineSpacing
    float ascent = 0.0f;      // baseline below a line's top
};

class Font {
public:
    // Null when the bytes are not a font.
    static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes);
    ~Font();

    // Advance of one code point, with kerning before `next` (0 for none).
    float Advance(char32_t cp, char32_t next, float fontSize) const;
    float Ascent(float fontSize) const;
    float Descent(float fontSize) const;  // negative: below the baseline
    float LineGap(float fontSize) const;
    // The font file's bytes, for a renderer that rasterises the glyphs.
    const std::vector<unsigned char>& Bytes() const;

    // Decodes the UTF-8 sequence at `at` and moves `at` past it; malformed bytes read as
    // U+FFFD one byte at a time, so any text measures (and draws) the same way.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& at);

    // Lines of `text` at `fontSize`: broken at '\n', and, with a wrap width above 0, at
    // the last space that keeps a line within it (a word longer than the width is broken
    // between characters). Spaces at a wrap do not count toward either line's width.
    TextMeasure Measure(std::string_view text, float fontSize, float wrapWidth,
                        float lineSpacing = 1.0f) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class FontLibrary {
public:
    explicit FontLibrary(std::filesystem::path contentDir = {}) : _dir(std::move(contentDir)) {}
    ~FontLibrary();

    const Font* Get(const std::string& name) const;

private:
    std::filesystem::path _dir;
    mutable std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace Platform
