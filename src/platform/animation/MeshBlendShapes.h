#pragma once
// MeshBlendShapes: lets an animator's blend-shape tracks drive the MeshFilter on the same
// object (a model's shapes: a stride, a squash). Put it beside the filter; the animator
// finds it when it binds and sets the filter's weights by index every frame. Without a
// filter (or with a mesh without shapes) it offers no shapes.

#include <string_view>

#include "platform/animation/IBlendShapeTarget.h"
#include "platform/scene/Component.h"

namespace Platform {

class MeshFilter;

class MeshBlendShapes : public Component, public IBlendShapeTarget {
public:
    int BlendShapeIndex(std::string_view name) const override;
    float BlendShapeWeight(int index) const override;
    void SetBlendShapeWeight(int index, float weight) override;

private:
    MeshFilter* Filter() const;
};

}  // namespace Platform
