#pragma once
// Checks for fields that name a picture of the content folder, made as the field is read
// so that a name without its file is a content error at load (naming the file and the
// JSON path) rather than a plain rectangle found only when something draws it. Headless
// runs check the same names: they are content names, not the renderer's.
//
// An empty name is "no picture" and passes. Without a known content folder (objects built
// from JSON in tests) only the form of the name is checked.

#include <string>

namespace Platform {

class ReadContext;

// A sprite of the interface: sprites/<name>.png.
bool CheckSpriteFile(const std::string& name, ReadContext& ctx);
// A texture of the world: sprites/<name>.png or textures/<name>.png, in that order.
bool CheckTextureFile(const std::string& name, ReadContext& ctx);

}  // namespace Platform
