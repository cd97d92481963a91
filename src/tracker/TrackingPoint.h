#pragma once
// TrackingPoint: marks a way point of a level tracker; its forward direction tells on
// which side of the point the tracked object counts as past it.

#include "platform/scene/Component.h"

namespace Tessel::Tracker {

class TrackingPoint : public Platform::Component {};

}  // namespace Tessel::Tracker
