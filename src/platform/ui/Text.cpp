/*
 * Measures a label and places its lines for drawing. PlaceLines builds on Measure, which cuts the
 * lines to the rectangle, while the preferred sizes ask the font directly and so ignore
 * truncation. The font is looked up on each call; without one, sizes are zero and no lines come
 * out.
 */
#include "platform/ui/Text.h"

#include "platform/data/FieldCodec.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing);
}

const Font* Text::GetFont() const {
    if (GetGameObject().IsDormant())
        return nullptr;
    const FontLibrary* fonts = GetGameObject().Services().Find<FontLibrary>();
    return fonts ? fonts->Get(font) : nullptr;
}

namespace {
float WrapWidth(const Text& t) {
    // Zero asks the font for unbroken lines.
    if (t.horizontalOverflow != HorizontalOverflow::Wrap)
        return 0.0f;
    const RectTransform* r = t.GetComponent<RectTransform>();
    // A rectangle of no width wraps nothing rather than every character.
    return r ? std::max(r->Width(), 0.0f) : 0.0f;
}
}  // namespace

float Text::PreferredWidth() const {
    const Font* f = GetFont();
    return f ? f->Measure(text, static_cast<float>(fontSize), 0.0f, lineSpacing).width : 0.0f;
}

float Text::PreferredHeight() const {
    const Font* f = GetFont();
    // Depends on the rectangle's current width, so the width has to be settled before this height
    // is used.
    return f ? f->Measure(text, static_cast<float>(fontSize), WrapWidth(*this), lineSpacing).height
             : 0.0f;
}

TextMeasure Text::Measure() const {
    const Font* f = GetFont();
    if (!f)
        return {};
    TextMeasure m = f->Measure(text, static_cast<float>(fontSize), WrapWidth(*this), lineSpacing);
    const RectTransform* r = GetComponent<RectTransform>();
    if (verticalOverflow == VerticalOverflow::Truncate && r && m.lineHeight > 0.0f) {
        // The cast drops the fraction: a height of 100 with lines of 40 fits 2. The small addition
        // saves a line when an exact fit divides to just under a whole number.
        const auto fit =
            static_cast<std::size_t>(std::max(r->Height(), 0.0f) / m.lineHeight + 1e-4f);
        if (m.lines.size() > fit)
            m.lines.resize(fit);
        m.height = m.lineHeight * static_cast<float>(m.lines.size());
        // Measured again because a dropped line may have been the widest, and PlaceLines aligns by
        // the height of the shown lines.
        m.width = 0.0f;
        for (const TextLine& l : m.lines)
            m.width = std::max(m.width, l.width);
    }
    return m;
}

std::vector<PlacedLine> Text::PlaceLines() const {
    const TextMeasure m = Measure();
    std::vector<PlacedLine> out;
    const RectTransform* r = GetComponent<RectTransform>();
    const glm::vec2 lo = r ? r->LocalMin() : glm::vec2(0.0f);
    const glm::vec2 size = r ? r->Size() : glm::vec2(0.0f);
    // Relies on the enumerators standing in rows of three: MiddleRight is 5, so 5 % 3 = 2 gives ax
    // 1 and 5 / 3 = 1 gives ay 0.5.
    const int a = static_cast<int>(alignment);
    const float ax = static_cast<float>(a % 3) * 0.5f;  // 0 left .. 1 right
    const float ay = static_cast<float>(a / 3) * 0.5f;  // 0 top .. 1 bottom
    // Y grows upwards. With lo.y -50, size 100, text height 60 and ay 0.5, the top is 50 - 20 =
    // 30.
    const float top = lo.y + size.y - (size.y - m.height) * ay;
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        const TextLine& l = m.lines[i];
        PlacedLine p;
        p.text = text.substr(l.begin, l.end - l.begin);
        p.width = l.width;
        // The baseline lies one ascent below the line's top: with top 30, line height 30 and
        // ascent 24, the baselines are at 6 and -24.
        p.origin = {lo.x + (size.x - l.width) * ax,
                    top - m.lineHeight * static_cast<float>(i) - m.ascent};
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace Platform
