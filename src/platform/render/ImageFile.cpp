/*
 * Decodes PNG files into RGBA bytes and encodes such bytes back to PNG, with both stb libraries
 * compiled in here as static functions. The two directions use opposite row orders: reading
 * delivers the bottom row first, writing expects the top row first. Pixels that were read must
 * therefore be flipped before they are written again.
 */
#include "platform/render/ImageFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <fmt/format.h>

#include <cstring>

namespace Platform {

bool ReadImageFile(const std::filesystem::path& file, ImageData& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    // The final 4 makes stb expand grey or RGB files to RGBA; `channels` receives the file's own
    // count and is not used.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = fmt::format("{}: not a readable PNG ({})", file.string(),
                            stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out.size = {w, h};
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba,
              glm::ivec2 size, std::string& error) {
    // A 2 x 3 image needs 24 bytes; a longer buffer is accepted and its tail ignored.
    if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x) * size.y * 4) {
        error = fmt::format("{}: no image to write", file.string());
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        error = fmt::format("{}: cannot write the PNG ({})", file.string(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Platform
