// Physics components as content: bad values are content errors naming the file and the
// JSON path; a scene file's colliders, bodies and layer matrix work once loaded.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsFields.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// A game component with a layer mask field, as the aim and the enemies have.
class Masked : public Component {
public:
    LayerMask mask = LayerMask::None();
    // Ties the JSON member "mask" to the field, which is how the scene files below reach it.
    static void Describe(TypeBuilder<Masked>& t) { t.Field("mask", &Masked::mask); }
};
// Joins the process's registry when the tests start, beside the engine's types.
class MaskedType : public ::testing::Environment {
public:
    void SetUp() override {
        // The registry lasts as long as the process, while googletest may run SetUp again when
        // tests are repeated, so the type is registered here only if it is not there yet.
        if (!TypeRegistry::Global().Find("TestMasked"))
            TypeRegistry::Global().Register<Masked>("TestMasked");
    }
};
// The initializer runs before the tests start, early enough for googletest to take the
// environment, which it then owns and deletes. The pointer itself is not read, hence the
// attribute.
[[maybe_unused]] ::testing::Environment* const kMaskedType =
    ::testing::AddGlobalTestEnvironment(new MaskedType);

// component holds JSON members without their braces, path is appended to the component's own path,
// and fragment needs to be just a part of the message.
struct BadValue {
    const char* component;  // the component entry's members
    const char* path;       // under /objects/0/components/0
    const char* fragment;
};

class PhysicsContent : public PhysicsScene {
protected:
    // Builds scene S holding one object "A" with `components`; returns its errors.
    std::vector<ContentError> Build(const std::string& components,
                                    std::vector<std::unique_ptr<GameObject>>* roots = nullptr) {
        ContentTest::TempContent content;
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json",
                      R"({"objects": [{"name": "A", "components": [)" + components + "]}]}");
        ContentLibrary library(content.Dir());
        AssetRegistry assets;
        std::vector<ContentError> errors;
        // Load and build report into the same list, so a caller sees errors from either stage; the
        // return values of both calls are not looked at.
        library.Load(assets, errors);
        std::vector<std::unique_ptr<GameObject>> built;
        // Without roots the built objects go into a local vector and are freed on return, which
        // suits callers that want the errors alone. They join no scene in either case.
        library.BuildSceneFile(library.ScenePath("S"), roots ? *roots : built, errors);
        return errors;
    }
};

TEST_F(PhysicsContent, NegativeSizesMassesAndBadLayersNameTheFileAndPath) {
    // Indices in the paths count from 0, so /size/1 is Y. Some numbers sit just outside a limit:
    // layer 32 is one past 31, and 4294967296 is 2^32, one more than 32 bits hold. -2 is refused
    // although the next test accepts -1 for all layers.
    const BadValue cases[] = {
        {R"("type": "BoxCollider", "size": [1, -2, 1])", "/size/1", "must not be negative, got -2"},
        {R"("type": "SphereCollider", "radius": -0.5)", "/radius",
         "must not be negative, got -0.5"},
        {R"("type": "CapsuleCollider", "height": -1)", "/height", "must not be negative"},
        {R"("type": "CapsuleCollider", "radius": -1)", "/radius", "must not be negative"},
        {R"("type": "CapsuleCollider", "direction": "W")", "/direction", "unknown value \"W\""},
        {R"("type": "RigidBody", "mass": -3)", "/mass", "must not be negative, got -3"},
        {R"("type": "RigidBody", "drag": -1)", "/drag", "must not be negative"},
        {R"("type": "RigidBody", "angularDrag": -0.1)", "/angularDrag", "must not be negative"},
        {R"("type": "RigidBody", "mass": "heavy")", "/mass", "expected a number, got a string"},
        {R"("type": "MeshCollider", "mesh": "Teapot")", "/mesh", "unknown value \"Teapot\""},
        {R"("type": "PhysicsSettings", "ignoreLayerCollisions": [[8, 40]])",
         "/ignoreLayerCollisions/0/1", "layer 40 is not in 0..31"},
        {R"("type": "PhysicsSettings", "ignoreLayerCollisions": [[8]])", "/ignoreLayerCollisions/0",
         "expected two layer numbers [a, b], got an array of 1"},
        {R"("type": "TestMasked", "mask": [0, 32])", "/mask/1", "layer 32 is not in 0..31"},
        {R"("type": "TestMasked", "mask": 4294967296)", "/mask", "a layer mask is a 32-bit set"},
        {R"("type": "TestMasked", "mask": -2)", "/mask", "a layer mask is a 32-bit set"},
        {R"("type": "TestMasked", "mask": "Enemies")", "/mask", "expected a layer mask"},
    };
    for (const BadValue& c : cases) {
        // A new capture for each case, so a line logged for an earlier one cannot satisfy the log
        // check.
        LogCapture log;
        const std::vector<ContentError> errors = Build(std::string("{") + c.component + "}");
        const std::string path = std::string("/objects/0/components/0") + c.path;
        // Searches the whole list, since one bad value may bring other errors along; the file is
        // compared by its ending because the content lies in a temporary folder.
        auto match = std::find_if(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file.ends_with("scenes/S.json") && e.path == path &&
                   e.message.find(c.fragment) != std::string::npos;
        });
        ASSERT_NE(match, errors.end())
            << c.component << " → "
            << (errors.empty() ? std::string("no error") : errors.front().ToString());
        EXPECT_TRUE(log.Contains(match->ToString(), LogLevel::Error)) << c.component;
    }
}

TEST_F(PhysicsContent, LayerMasksReadAsNumbersOrLayerLists) {
    // A list sets one bit per layer: [0, 8, 31] is 1 + 256 + 2^31, or 0x80000101. A plain number
    // is taken as the bits themselves, and -1 sets all 32.
    struct Case {
        const char* json;
        std::uint32_t expected;
    } cases[] = {
        {"-1", 0xFFFFFFFFu},
        {"0", 0u},
        {"256", 1u << 8},
        {"4294967295", 0xFFFFFFFFu},
        {"[0, 8, 31]", 1u | (1u << 8) | (1u << 31)},
        {"[]", 0u},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<GameObject>> roots;
        const auto errors =
            Build(std::string(R"({"type": "TestMasked", "mask": )") + c.json + "}", &roots);
        ASSERT_TRUE(errors.empty()) << c.json << ": " << errors.front().ToString();
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->GetComponent<Masked>()->mask.value, c.expected) << c.json;
    }
}

TEST_F(PhysicsContent, ASceneFilesBodiesCollidersAndMatrixWorkOnceLoaded) {
    ContentTest::TempContent content;
    content.Write("manifest.json", R"({"scenes": ["Yard"]})");
    content.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Physics", "components": [
            {"type": "PhysicsSettings", "ignoreLayerCollisions": [[8, 9]]}]},
        {"name": "Ground", "layer": 9, "components": [
            {"type": "MeshCollider", "mesh": "Plane"}]},
        {"name": "Slab", "layer": 10, "position": [0, -1, 0], "components": [
            {"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Ghost", "layer": 8, "position": [-2, 2, 0], "components": [
            {"type": "SphereCollider", "radius": 0.25},
            {"type": "RigidBody", "mass": 2}]},
        {"name": "Crate", "layer": 7, "position": [2, 2, 0], "tag": "Money", "components": [
            {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "center": [0, 0.25, 0]},
            {"type": "RigidBody", "mass": 5, "drag": 0.1}]}
    ]})");
    ContentLibrary library(content.Dir());
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.Load(Engine::Assets(), errors));
    std::vector<std::unique_ptr<GameObject>> roots;
    ASSERT_TRUE(library.BuildSceneFile(library.ScenePath("Yard"), roots, errors));
    // The objects were built outside the scene; handing them over puts them into the simulated
    // world, so it has to come before the first step.
    scene.AddRoots(std::move(roots));

    Seconds(2.0f);
    GameObject* ghost = scene.Find("Ghost");
    GameObject* crate = scene.Find("Crate");
    // The box is 0.5 high with its centre 0.25 up, so its underside is at the object's origin and
    // the crate rests at y 0.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.0f, 0.02f) << "on the ground mesh";
    // The slab's top is at -1 + 0.5 = -0.5, and the radius of 0.25 puts the ghost's centre at
    // -0.25.
    EXPECT_NEAR(ghost->GetTransform().Position().y, -0.25f, 0.02f)
        << "through the ground (8 and 9 do not meet), onto the slab";
    EXPECT_EQ(crate->GetComponent<RigidBody>()->Mass(), 5.0f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({2, 5, 0}, {0, -1, 0}, hit, 10.0f, LayerMask::Of(7)));
    EXPECT_TRUE(hit.HitObject()->CompareTag("Money"));
}

}  // namespace
