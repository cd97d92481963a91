/*
 * Exposes the aim sprite and colour as named fields; the aim behaviour is inline in the class.
 */
#include "world/TestObject.h"

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

void TestObject::Describe(Platform::TypeBuilder<TestObject>& t) {
    t.Field("aimSprite", &TestObject::aimSprite).Field("aimColor", &TestObject::aimColor);
}

}  // namespace Corvane::World
