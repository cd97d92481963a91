#pragma once
// IBlendShapeTarget: what a clip's blend-shape tracks drive. A mesh with blend shapes
// (named weights from 0 to 100 that morph it) owns the weights and implements it: the
// MeshFilter does. The animator finds it among a part's components when it binds, asks
// once for each shape's index by name, and then sets weights by index every frame.

#include <string_view>

namespace Platform {

class IBlendShapeTarget {
public:
    virtual ~IBlendShapeTarget() = default;

    // The index of the shape called `name`, or -1 when the mesh has none by that name.
    virtual int BlendShapeIndex(std::string_view name) const = 0;
    virtual float BlendShapeWeight(int index) const = 0;
    // `weight` from 0 (none) to 100 (fully morphed); a bad index is ignored.
    virtual void SetBlendShapeWeight(int index, float weight) = 0;
};

}  // namespace Platform
