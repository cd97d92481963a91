#pragma once
// Calling a registered operation by name on the components of an object or of its
// subtree: how content reaches code without a compiled link (clip events call the hero's
// `RightFoot`, a death calls `OnDie` on everything beneath the enemy).
//
// A type offers an operation in its Describe: t.Operation("OnDie", &Indicator::OnDie).
// A component receives the call when its type, or a registered base, has an operation of
// that name; components of other types are skipped without a word. As in the engine the
// game was designed against, the message reaches components that are switched off too,
// but only on objects that are active in the hierarchy.
//
// The receivers are gathered before the first call, so an operation may add, switch off
// or destroy components and objects: one added meanwhile waits for the next message, and
// one an earlier receiver destroys is still called, destruction waiting for the end of
// the frame (one whose memory has already gone, with a torn-down scene, is skipped).

#include <string_view>

namespace Platform {

class GameObject;

// The components of `object`, in order. Returns how many were called.
int CallOperation(GameObject& object, std::string_view name);
// `root`'s components, then those of its active descendants, depth-first in sibling
// order. Returns how many were called.
int CallOperationInChildren(GameObject& root, std::string_view name);

// Whether any registered type offers the operation (for content checks at load).
bool OperationExists(std::string_view name);

}  // namespace Platform
