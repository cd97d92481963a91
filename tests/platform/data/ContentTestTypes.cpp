/*
 * Defines the component and asset types the content tests read, and registers them before the
 * tests run through a global gtest environment. Each Describe ties the field names used in content
 * to members of its class. LifeCount and the Life components made while it is current share one
 * block of counts, so a LifeCount has to exist before the components it is meant to count.
 * TempContent gives a test its own folder to write content files into.
 */
#include "platform/data/ContentTestTypes.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/data/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

using namespace Platform;

namespace ContentTest {

void Palette::Describe(TypeBuilder<Palette>& t) {
    t.Field("colour", &Palette::colour)
        .Field("weight", &Palette::weight)
        .Field("next", &Palette::next)
        .Field("mix", &Palette::mix);
}

void TunedPalette::Describe(TypeBuilder<TunedPalette>& t) {
    t.Base<Palette>().Field("gamma", &TunedPalette::gamma);
}

void Settings::Describe(TypeBuilder<Settings>& t) {
    t.Field("loud", &Settings::loud);
}

void Kinds::Describe(TypeBuilder<Kinds>& t) {
    t.Field("flag", &Kinds::flag)
        .Field("count", &Kinds::count)
        .Field("speed", &Kinds::speed)
        .Field("label", &Kinds::label)
        .Field("mode", &Kinds::mode)
        .Field("size", &Kinds::size)
        .Field("offset", &Kinds::offset)
        .Field("tint", &Kinds::tint)
        .Field("facing", &Kinds::facing)
        .Field("target", &Kinds::target)
        .Field("peer", &Kinds::peer)
        .Field("probe", &Kinds::probe)
        .Field("palette", &Kinds::palette)
        .Field("numbers", &Kinds::numbers)
        .Field("words", &Kinds::words)
        .Field("targets", &Kinds::targets)
        .Field("palettes", &Kinds::palettes);
}

void Probe::Describe(TypeBuilder<ContentTest::Probe>& t) {
    t.Field("value", &Probe::value);
}

LifeCount::LifeCount() {
    EXPECT_EQ(_current, nullptr) << "one LifeCount at a time";
    _current = this;
}

LifeCount::~LifeCount() {
    // The check in the constructor does not stop a second counter from taking the slot, so only
    // the counter that still holds it clears it.
    if (_current == this)
        _current = nullptr;
    EXPECT_EQ(_counts->alive, 0) << "Life components outlived the test that counted them";
}

// The counts are picked once, here. A Life made with no LifeCount current holds null and is never
// counted, even if a counter is made later.
Life::Life() : _counts(LifeCount::_current ? LifeCount::_current->_counts : nullptr) {
    if (_counts)
        ++_counts->alive;
}

Life::~Life() {
    if (_counts)
        --_counts->alive;
}

// A running total: destruction lowers alive but not awakened, so awakened can exceed alive.
void Life::Awake() {
    if (_counts)
        ++_counts->awakened;
}

Throws::Throws() {
    throw std::runtime_error("TestThrows cannot be made");
}

TempContent::TempContent() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running at once apart, and the counter separates folders
    // within one process: process 812 gets names ending in 812-0, then 812-1.
    _dir = std::filesystem::temp_directory_path() /
           ("corvane-content-test-" + std::to_string(getpid()) + "-" +
            std::to_string(counter.fetch_add(1)));
    // Process ids are reused, so a folder left by an earlier run could have this name; clearing it
    // makes the test start empty.
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
}

TempContent::~TempContent() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the process.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void TempContent::Write(const std::string& relativePath, std::string_view text) const {
    const auto path = _dir / relativePath;
    // An ofstream does not create folders, so a path such as scenes/A.json needs its parent made
    // first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void RegisterTypes(TypeRegistry& registry) {
    registry.Register<Palette>("TestPalette");
    registry.Register<TunedPalette>("TestTunedPalette");
    registry.Register<Settings>("TestSettings");
    registry.Register<AbstractAsset>("TestAbstractAsset");
    registry.Register<Kinds>("TestKinds");
    registry.Register<Probe>("TestProbe");
    registry.Register<Life>("TestLife");
    registry.Register<AbstractComponent>("TestAbstractComponent");
    registry.Register<Throws>("TestThrows");
}

namespace {
// The test types join the process's registry when the tests start, beside the engine's
// own (the test main registers those first). Once per process: a repeated run
// (--gtest_repeat) sets the environment up again.
class TypesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (_registered)
            return;
        RegisterTypes(TypeRegistry::Global());
        _registered = true;
    }

private:
    bool _registered = false;
};
// The pointer exists so that its initialiser runs before main; gtest owns the environment and
// deletes it.
[[maybe_unused]] ::testing::Environment* const kTypes =
    ::testing::AddGlobalTestEnvironment(new TypesEnvironment);
}  // namespace

std::filesystem::path FixtureDir() {
    return std::filesystem::path(CORVANE_TEST_DIR) / "platform" / "data" / "fixtures" / "content";
}

}  // namespace ContentTest
