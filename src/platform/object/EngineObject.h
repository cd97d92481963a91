#pragma once
// Base of everything the engine hands out weak handles to: scene objects, components
// and data assets. Each carries a life token that handles check, so a handle reads
// empty once its target has been destroyed, whoever still holds it.

#include <memory>

namespace Platform {

struct LifeToken {
    bool alive = true;
};

class EngineObject {
public:
    EngineObject() : _token(std::make_shared<LifeToken>()) {}
    virtual ~EngineObject() { _token->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::shared_ptr<LifeToken>& Token() const { return _token; }
    bool IsAlive() const { return _token->alive; }

protected:
    // Marks the object dead before its memory goes, so handles stop resolving as soon as
    // destruction begins (callbacks during teardown already see it gone).
    void MarkDead() { _token->alive = false; }

private:
    std::shared_ptr<LifeToken> _token;
};

}  // namespace Platform
