/*
 * Turns content names into GL textures and remembers each outcome, failures included. Get looks in
 * the map first, and only for a new name checks it, finds the file, decodes it and uploads the
 * pixels. A name that fails is stored with the white texture's id, so asking again neither touches
 * the disk nor logs again. Several entries may thus share that id, which is why it is compared
 * before a texture is deleted.
 */
#include "platform/render/TextureCache.h"

#include "platform/render/ImageFile.h"

#include "platform/data/ContentName.h"
#include "platform/log/Log.h"

namespace Platform {

TextureCache::TextureCache(const Gl& gl, std::filesystem::path contentDir)
    : _gl(gl), _dir(std::move(contentDir)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = {Upload({1, 1}, white, true), {1, 1}};
}

TextureCache::~TextureCache() {
    for (auto& [name, t] : _textures)
        if (t.id != _white.id)
            _gl.DeleteTextures(1, &t.id);
    _gl.DeleteTextures(1, &_white.id);
}

// Leaves the new texture bound to the active unit. The mipmaps are needed because the minifying
// filter reads them; without them the texture would be incomplete.
GLuint TextureCache::Upload(glm::ivec2 size, const unsigned char* rgba, bool repeat) {
    GLuint id = 0;
    _gl.GenTextures(1, &id);
    _gl.BindTexture(GL_TEXTURE_2D, id);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    _gl.GenerateMipmap(GL_TEXTURE_2D);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// A file in sprites hides one of the same name in textures. The error_code overload makes a file
// system error count as not found instead of throwing.
std::filesystem::path TextureCache::FileOf(std::string_view name) const {
    for (const char* folder : {"sprites", "textures"}) {
        std::filesystem::path file = _dir / folder / (std::string(name) + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return {};
}

const Texture& TextureCache::Get(std::string_view name) {
    if (name.empty())
        return _white;
    if (auto it = _textures.find(name); it != _textures.end())
        return it->second;
    // Starts as white, and only a successful upload replaces it, so each failing branch below
    // stores the fallback.
    Texture texture = _white;
    // Names become paths under the content folder: only plain relative ones.
    const std::filesystem::path file = ValidContentName(name) ? FileOf(name) : "";
    if (!ValidContentName(name)) {
        Log::Error("texture \"{}\": not a content name (no \".\" or \"..\" parts)", name);
    } else if (file.empty()) {
        Log::Error("texture \"{}\": no file {} or {}", name,
                   (_dir / "sprites" / (std::string(name) + ".png")).string(),
                   (_dir / "textures" / (std::string(name) + ".png")).string());
    } else {
        ImageData image;
        std::string error;
        if (!ReadImageFile(file, image, error))
            Log::Error(error);
        else
            texture = {Upload(image.size, image.rgba.data(), true), image.size};
    }
    return _textures.emplace(std::string(name), texture).first->second;
}

const Texture& TextureCache::Add(const std::string& name, glm::ivec2 size,
                                 const unsigned char* rgba) {
    // The old GL texture goes, but the map entry is overwritten in place: references returned
    // earlier show the new texture, while a copied id is no longer valid.
    if (auto it = _textures.find(name); it != _textures.end() && it->second.id != _white.id)
        _gl.DeleteTextures(1, &it->second.id);
    Texture t{Upload(size, rgba, true), size};
    _textures[name] = t;
    return _textures[name];
}

}  // namespace Platform
