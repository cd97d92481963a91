#pragma once
// Component and data-asset types the content tests read, one field of every kind the
// registry supports, plus a temporary content folder for inline fixtures.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ContentLibrary.h"
#include "platform/data/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace ContentTest {

enum class Mode { Idle, Patrol, Chase };

class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Reading() const = 0;
};

class Palette : public Platform::DataAsset {
public:
    glm::vec4 colour{1.0f};
    int weight = 0;
    Palette* next = nullptr;
    std::vector<Palette*> mix;
    static void Describe(Platform::TypeBuilder<Palette>& t);
};

// Derived asset: its base's fields come through Base<>().
class TunedPalette : public Palette {
public:
    float gamma = 2.2f;
    static void Describe(Platform::TypeBuilder<TunedPalette>& t);
};

class Settings : public Platform::DataAsset {
public:
    bool loud = false;
    static void Describe(Platform::TypeBuilder<Settings>& t);
};

class AbstractAsset : public Platform::DataAsset {
public:
    virtual void Use() = 0;
};

class Kinds : public Platform::Component {
public:
    bool flag = false;
    int count = 7;
    float speed = 1.5f;
    std::string label = "default";
    Mode mode = Mode::Idle;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Ref<Platform::GameObject> target;
    Platform::Ref<Kinds> peer;
    Platform::Ref<IProbe> probe;
    Palette* palette = nullptr;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Platform::Ref<Platform::GameObject>> targets;
    std::vector<Palette*> palettes;
    static void Describe(Platform::TypeBuilder<Kinds>& t);
};

class Probe : public Platform::Component, public IProbe {
public:
    int value = 0;
    int Reading() const override { return value; }
    static void Describe(Platform::TypeBuilder<ContentTest::Probe>& t);
};

// The Life components of one test, made and woken: a test that counts them makes a
// LifeCount, and the Life components created while it lives report to it, so no count
// carries from one case to the next. When it goes it checks that all of them went first.
class LifeCount {
public:
    LifeCount();
    ~LifeCount();
    LifeCount(const LifeCount&) = delete;
    LifeCount& operator=(const LifeCount&) = delete;

    int Alive() const { return _counts->alive; }
    int Awakened() const { return _counts->awakened; }

private:
    friend class Life;
    struct Counts {
        int alive = 0;
        int awakened = 0;
    };
    // Shared with each Life it counts, so one that outlives the test is reported, not a
    // write into freed memory.
    std::shared_ptr<Counts> _counts = std::make_shared<Counts>();
    static inline LifeCount* _current = nullptr;
};

// Counts itself live and woken, to prove a refused scene neither wakes nor leaks anything.
class Life : public Platform::Component {
public:
    Life();
    ~Life() override;
    void Awake() override;

private:
    std::shared_ptr<LifeCount::Counts> _counts;
};

// Stands for a bug below the readers: making one throws.
class Throws : public Platform::Component {
public:
    Throws();
};

class AbstractComponent : public Platform::Component {
public:
    virtual void Act() = 0;
};

// A content folder under the temporary directory, removed with the object.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& relativePath, std::string_view text) const;
    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
};

std::filesystem::path FixtureDir();

// Registers the types above under their content names ("TestKinds", ...).
void RegisterTypes(Platform::TypeRegistry& registry);

}  // namespace ContentTest

PLATFORM_ENUM_NAMES(ContentTest::Mode, "Idle", "Patrol", "Chase");
