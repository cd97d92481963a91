#pragma once
// A sprite standing in the world (a web splat on a wall): a texture by name on a quad in
// the object's XY plane, centred on it and facing its -Z (so an object whose forward
// points into a wall shows the sprite on the wall), `size` world units across before the
// object's scale, tinted by `color`.

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace Platform {

class SpriteRenderer : public Component {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& t);

    std::string sprite;
    glm::vec4 color{1.0f};
    NotNegative<glm::vec2> size{glm::vec2(1.0f)};
    bool flipX = false;
    bool flipY = false;

    // The quad's corners in world space: bottom left, bottom right, top right, top left
    // as seen from the front (flips swap them).
    std::array<glm::vec3, 4> WorldCorners() const;
};

}  // namespace Platform
