#pragma once
// Everything a type needs to describe its fields and be registered, in one include: the
// registry (platform/scene/TypeRegistry.h), the builder its Describe fills
// (platform/scene/TypeBuilder.h) and the readers of every kind of field (FieldCodec.h,
// with ReadContext.h, ContentError.h and EnumNames.h).
//
// A file that needs only one of these parts includes that part instead.

#include "platform/data/ContentError.h"
#include "platform/data/EnumNames.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ReadContext.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/TypeRegistry.h"
