#pragma once
// Strict reading of content JSON and the small helpers the content readers share.
//
// The parse keeps what a content writer needs to find a mistake: a syntax error
// carries its line and column and the JSON path it happened under, and a key given
// twice in one object is an error (plain JSON parsers keep the last one silently,
// which loses a tuning value without a word).

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ContentError.h"
#include "platform/data/ReadContext.h"
#include "platform/object/Json.h"

namespace Platform {

// Parses `text` (the contents of `file`, which names it in errors). Returns the value,
// or nothing after appending the syntax error. Repeated keys are appended as errors
// but the value is still returned, so the rest of the file can be checked too.
std::optional<Json> ParseContentJson(std::string_view text, const std::string& file,
                                     std::vector<ContentError>& errors);

// Reads and parses a file; an unreadable file is an error naming it.
std::optional<Json> ReadContentFile(const std::filesystem::path& path, const std::string& file,
                                    std::vector<ContentError>& errors);

// How a content path is written in errors: relative to the working directory when it
// lies under it (what a developer running the game from the repository can click),
// else as given.
std::string DisplayPath(const std::filesystem::path& path);

// A key as one segment of a JSON pointer ("a/b" → "a~1b").
std::string JsonPointerSegment(std::string_view key);

// The 1-based line and column of a byte offset (0-based) in `text`.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition PositionOf(std::string_view text, std::size_t offset);

// The member `key` of an object, or null (also when `j` is not an object).
const Json* Member(const Json& j, std::string_view key);

// The candidate closest to a misspelt name, or "" when none is close enough to suggest.
std::string ClosestName(std::string_view name, const std::vector<std::string_view>& candidates);

// Reports every key of object `j` that is not in `allowed` as an error at its own path.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, ReadContext& ctx);

// Removes repeated errors from errors[from...], keeping the first of each.
void RemoveDuplicateErrors(std::vector<ContentError>& errors, std::size_t from);

}  // namespace Platform
