#pragma once
// The feedback folder's types, registered by Platform::RegisterPlatformTypes.

namespace Platform {

class TypeRegistry;

void RegisterFeedbackTypes(TypeRegistry& registry);

}  // namespace Platform
