#pragma once
// ColorPalette: a pair of colours, for the player's objects and for the background.

#include <glm/glm.hpp>

#include "platform/data/DataAsset.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Modules::ColorSystem {

class ColorPalette : public Platform::DataAsset {
public:
    glm::vec4 playerColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};

    const glm::vec4& PlayerColor() const { return playerColor; }
    const glm::vec4& BackgroundColor() const { return backgroundColor; }

    static void Describe(Platform::TypeBuilder<ColorPalette>& t);
};

}  // namespace Tessel::Modules::ColorSystem
