#pragma once
// UIManager: an anchor that interface code can find through Instance; it holds no
// state of its own.

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace Tessel::Core {

class UIManager : public Platform::Component {
public:
    // The last one created wins; cleared when that one is destroyed.
    static UIManager* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tessel::Core
