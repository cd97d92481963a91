#pragma once
// Names that content uses for files of the content folder (scenes, templates, sound clips)
// become paths under that folder. Only plain relative names are accepted, so no name in a
// content file can reach a file outside it.

#include <string_view>

namespace Platform {

// True for "Name" and "Folder/Name": no leading "/", no "\", no NUL, no empty, "." or ".."
// segment.
bool ValidContentName(std::string_view name);

}  // namespace Platform
