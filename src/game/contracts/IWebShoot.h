#pragma once
// IWebShoot: an object that reacts to a web projectile instead of being leapt at (bombs,
// droppable objects). The projectile calls GotShoot once, when it reaches its point.

namespace Corvane::Core {

class IWebShoot {
public:
    virtual ~IWebShoot() = default;
    virtual void GotShoot() = 0;
};

}  // namespace Corvane::Core
