#include "platform/data/ContentJson.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/data/NameInMessage.h"

namespace Platform {

namespace {

// Deeper than any real content; a guard against files that would exhaust the stack of
// the recursive readers above the parser.
constexpr std::size_t kMaxNesting = 256;

// Builds the value like the library's own DOM parser, and also knows where it is, so a
// syntax error and a repeated key can name their JSON path.
class ContentSax final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Place(Json(nullptr)) != nullptr; }
    bool boolean(bool v) override { return Place(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) override { return Place(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return Place(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override {
        return Place(Json(v)) != nullptr;
    }
    bool string(string_t& v) override { return Place(Json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) override { return Place(Json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        Frame& f = _frames.back();
        if (f.value->contains(k))
            repeatedKeys.push_back(Path(_frames.size() - 1) + "/" +
                                   JsonPointerSegment(Shortened(k)));
        f.key = std::move(k);
        f.hasKey = true;
        return true;
    }
    bool end_object() override {
        _frames.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override {
        _frames.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        errorByte = position;
        errorText = ex.what();
        errorPath = Path(_frames.size());
        return false;
    }

    Json root;
    std::vector<std::string> repeatedKeys;
    std::size_t errorByte = 0;
    std::string errorText;
    std::string errorPath;
    bool tooDeep = false;

private:
    struct Frame {
        Json* value;
        std::string key;
        bool hasKey = false;
        std::size_t count = 0;
    };

    Json* Place(Json v) {
        if (_frames.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& f = _frames.back();
        ++f.count;
        if (f.value->is_array()) {
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        Json& slot = (*f.value)[f.key];
        slot = std::move(v);
        return &slot;
    }

    bool Open(Json v) {
        if (_frames.size() >= kMaxNesting) {
            tooDeep = true;
            errorPath = Path(_frames.size());
            return false;
        }
        // The parent is not touched again until this value closes, so the pointer holds.
        Json* p = Place(std::move(v));
        _frames.push_back(Frame{p, {}, false, 0});
        return true;
    }

    // The path through the first `depth` open containers, each at the member or element
    // being read in it.
    std::string Path(std::size_t depth) const {
        std::string p;
        for (std::size_t i = 0; i < depth && i < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            if (f.value->is_array()) {
                if (f.count > 0)
                    p += "/" + std::to_string(f.count - 1);
            } else if (f.hasKey) {
                p += "/" + JsonPointerSegment(Shortened(f.key));
            }
        }
        return p.empty() ? "/" : p;
    }

    std::vector<Frame> _frames;
};

// "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
// → "syntax error ..." (the position is given in our own terms).
std::string ParserMessage(const std::string& what) {
    auto at = what.find("parse error");
    if (at != std::string::npos) {
        auto colon = what.find(": ", at);
        if (colon != std::string::npos)
            return what.substr(colon + 2);
    }
    return what;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

TextPosition PositionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition pos;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            lineStart = i + 1;
        }
    }
    pos.column = static_cast<int>(offset - lineStart) + 1;
    return pos;
}

std::optional<Json> ParseContentJson(std::string_view text, const std::string& file,
                                     std::vector<ContentError>& errors) {
    // The parser takes a NUL byte for the end of the text and would silently drop what
    // follows it: a file cut short by a crash and padded with zeros, or two files run
    // together, would read as a smaller, valid one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        ContentSax before;
        std::string path = "/";
        try {
            if (!Json::sax_parse(text.substr(0, nul), &before, Json::input_format_t::json, true,
                                 false))
                path = before.errorPath;
        } catch (const std::exception&) {
        }
        const TextPosition pos = PositionOf(text, nul);
        errors.push_back({file, path, pos.line,
                          "a NUL byte at column " + std::to_string(pos.column) +
                              ": content files are text, with nothing after their JSON value"});
        return std::nullopt;
    }
    ContentSax sax;
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &sax, Json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        errors.push_back({file, "/", 0, std::string("malformed JSON: ") + e.what()});
        return std::nullopt;
    }
    if (!ok) {
        if (sax.tooDeep) {
            errors.push_back(
                {file, sax.errorPath, 0,
                 "malformed JSON: nested deeper than " + std::to_string(kMaxNesting) + " levels"});
            return std::nullopt;
        }
        // The parser counts the offending character from 1.
        TextPosition pos = PositionOf(text, sax.errorByte > 0 ? sax.errorByte - 1 : 0);
        errors.push_back({file, sax.errorPath, pos.line,
                          "malformed JSON at column " + std::to_string(pos.column) + ": " +
                              ParserMessage(sax.errorText)});
        return std::nullopt;
    }
    for (auto& path : sax.repeatedKeys)
        errors.push_back({file, path, 0, "key given twice in the same object"});
    return std::move(sax.root);
}

std::optional<Json> ReadContentFile(const std::filesystem::path& path, const std::string& file,
                                    std::vector<ContentError>& errors) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        errors.push_back({file, "", 0, "no such file"});
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", 0, "the file cannot be read"});
        return std::nullopt;
    }
    // One bulk read: the character-wise stream iterators cost a tenth of a large parse.
    std::string text;
    std::error_code sizeEc;
    const auto size = std::filesystem::file_size(path, sizeEc);
    if (!sizeEc)
        text.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 14];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        errors.push_back({file, "", 0, "the file cannot be read"});
        return std::nullopt;
    }
    return ParseContentJson(text, file, errors);
}

std::string DisplayPath(const std::filesystem::path& path) {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (!ec && path.is_absolute()) {
        auto rel = path.lexically_proximate(cwd);
        if (!rel.empty() && rel.is_relative() && *rel.begin() != "..")
            return rel.generic_string();
    }
    return path.lexically_normal().generic_string();
}

std::string JsonPointerSegment(std::string_view key) {
    std::string s;
    s.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            s += "~0";
        else if (c == '/')
            s += "~1";
        else
            s += c;
    }
    return s;
}

const Json* Member(const Json& j, std::string_view key) {
    if (!j.is_object())
        return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string ClosestName(std::string_view name, const std::vector<std::string_view>& candidates) {
    // No registered name is this long, so nothing can be a slip of the keyboard away; the
    // distance of a huge name to every candidate would cost seconds.
    if (name.size() > 4 * kNameShownBytes)
        return {};
    std::string_view best;
    std::size_t bestDistance = std::string::npos;
    for (auto c : candidates) {
        std::size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    // Close enough to be a slip of the keyboard, not a different word.
    const std::size_t limit = std::max<std::size_t>(1, std::min(name.size(), best.size()) / 3);
    return bestDistance <= limit ? std::string(best) : std::string();
}

void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, ReadContext& ctx) {
    if (!j.is_object())
        return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end())
            continue;
        ScopedPath p(ctx, JsonPointerSegment(Shortened(key)));
        std::string hint = ClosestName(key, std::vector<std::string_view>(allowed));
        ctx.Error("unknown key " + Quoted(key) +
                  (hint.empty() ? std::string() : " (did you mean \"" + hint + "\"?)"));
    }
}

void RemoveDuplicateErrors(std::vector<ContentError>& errors, std::size_t from) {
    std::set<std::tuple<std::string, std::string, int, std::string>> seen;
    std::vector<ContentError> kept;
    for (std::size_t i = from; i < errors.size(); ++i) {
        auto& e = errors[i];
        if (seen.emplace(e.file, e.path, e.line, e.message).second)
            kept.push_back(std::move(e));
    }
    errors.resize(from);
    std::move(kept.begin(), kept.end(), std::back_inserter(errors));
}

}  // namespace Platform
