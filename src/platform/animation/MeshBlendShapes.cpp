/*
 * Forwards shape lookups and weights to the MeshFilter on the same object, looked up afresh on
 * each call; with no filter the index is -1, the weight reads 0 and a set does nothing.
 */
#include "platform/animation/MeshBlendShapes.h"

#include "platform/mesh/MeshFilter.h"

namespace Platform {

MeshFilter* MeshBlendShapes::Filter() const {
    return GetGameObject().GetComponent<MeshFilter>();
}

int MeshBlendShapes::BlendShapeIndex(std::string_view name) const {
    const MeshFilter* filter = Filter();
    return filter ? filter->BlendShapeIndex(name) : -1;
}

float MeshBlendShapes::BlendShapeWeight(int index) const {
    const MeshFilter* filter = Filter();
    return filter ? filter->BlendShapeWeight(index) : 0.0f;
}

void MeshBlendShapes::SetBlendShapeWeight(int index, float weight) {
    if (MeshFilter* filter = Filter())
        filter->SetBlendShapeWeight(index, weight);
}

}  // namespace Platform
