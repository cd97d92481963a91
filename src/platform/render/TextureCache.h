#pragma once
// Textures of the content by name, loaded on first use from sprites/<name>.png (then
// textures/<name>.png) and kept for the renderer's life. A name that cannot be loaded
// is reported once, as an error naming the file, and draws as plain white.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Gl.h"

namespace Platform {

struct Texture {
    GLuint id = 0;
    glm::ivec2 size{0};
};

class TextureCache {
public:
    TextureCache(const Gl& gl, std::filesystem::path contentDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `name`; the white texture for an empty or unloadable name.
    const Texture& Get(std::string_view name);
    const Texture& White() const { return _white; }
    // A texture already loaded or made under `name`; null when there is none yet.
    const Texture* Find(std::string_view name) const {
        auto it = _textures.find(name);
        return it == _textures.end() ? nullptr : &it->second;
    }
    // A texture made in code (RGBA, rows from the bottom), replacing one of the same name.
    const Texture& Add(const std::string& name, glm::ivec2 size, const unsigned char* rgba);

    // Where `name` would load from; empty when no file exists.
    std::filesystem::path FileOf(std::string_view name) const;

private:
    GLuint Upload(glm::ivec2 size, const unsigned char* rgba, bool repeat);

    const Gl& _gl;
    std::filesystem::path _dir;
    Texture _white;
    std::map<std::string, Texture, std::less<>> _textures;
};

}  // namespace Platform
