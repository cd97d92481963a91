#pragma once
// The sprites' pixel sizes, read from the headers of content/sprites/<name>.png once per
// name (the pixels are the renderer's business). A sprite that is missing or not a PNG
// is reported once, as an error naming the file, and has the size 0 x 0.

#include <filesystem>
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace Platform {

class SpriteLibrary {
public:
    explicit SpriteLibrary(std::filesystem::path contentDir = {}) : _dir(std::move(contentDir)) {}

    glm::ivec2 Size(const std::string& name) const;
    // Sizes known without a file (sprites made in code, tests).
    void Add(const std::string& name, glm::ivec2 size) { _sizes[name] = size; }

private:
    std::filesystem::path _dir;
    mutable std::map<std::string, glm::ivec2, std::less<>> _sizes;
};

}  // namespace Platform
