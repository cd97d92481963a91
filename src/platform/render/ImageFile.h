#pragma once
// PNG files in and out (stb_image, stb_image_write, kept private to ImageFile.cpp so
// another user of the libraries cannot clash with this one).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

struct ImageData {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;  // rows from the bottom, as GL wants them
};

// False with `error` naming the file and the problem.
bool ReadImageFile(const std::filesystem::path& file, ImageData& out, std::string& error);

// Writes RGBA rows (from the top) as a PNG; false with `error` naming the file.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba,
              glm::ivec2 size, std::string& error);

}  // namespace Platform
