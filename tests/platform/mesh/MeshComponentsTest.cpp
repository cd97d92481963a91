// Models, blend shapes, filters, renderers with shared and instanced materials, sprites:
// on objects of a headless engine, and from content with its errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/Model.h"
#include "platform/mesh/SpriteRenderer.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// Gives each test its own engine, without an audio device and with a fixed random seed, and one
// scene to put live objects in.
class MeshComponentsTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    // Comes from the engine, so it must stay declared after it: members are initialised in order
    // of declaration.
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");

    // Fills m with two parts. A shape holds a part's whole pose at full weight, not an offset:
    // Open puts the lid at y = 2, not at 1 + 2, and repeats its scale of 0.2 to keep it flat.
    static void MakeCrate(Model& m) {
        ModelPart body;
        body.name = "body";
        body.primitive = PrimitiveType::Box;
        body.color = {1, 0, 0, 1};
        // Half the height, centred 0.25 lower, spans y from -0.5 to 0, so the squashed body keeps
        // its bottom in place while it doubles in width.
        body.shapes.push_back({"Squash", {0, -0.25f, 0}, {1, 0, 0, 0}, {2, 0.5f, 2}});
        ModelPart lid;
        lid.name = "lid";
        lid.primitive = PrimitiveType::Box;
        lid.position = {0, 1, 0};
        lid.scale = {1, 0.2f, 1};
        lid.shapes.push_back({"Open", {0, 2, 0}, {1, 0, 0, 0}, {1, 0.2f, 1}});
        m.parts = {body, lid};
    }
};

TEST_F(MeshComponentsTest, AModelCombinesItsPartsAndBlendsThemBetweenPoses) {
    Model crate;
    MakeCrate(crate);
    Mesh mesh = crate.Build();
    // A box has 24 vertices, four for each of its six faces, and 12 triangles; two boxes double
    // that.
    ASSERT_EQ(mesh.VertexCount(), 48u);
    EXPECT_EQ(mesh.TriangleCount(), 24u);
    // The lid is 0.2 high and centred at y = 1, so its top is at 1.1. The bounds cover the
    // unblended model: Open at full weight reaches 2.1.
    EXPECT_NEAR(mesh.BoundsMax().y, 1.1f, 1e-5f);
    EXPECT_EQ(mesh.colors[0], glm::vec4(1, 0, 0, 1));
    // Vertices keep the order of the parts, so the lid starts at 24. It was given no colour and
    // comes out white.
    EXPECT_EQ(mesh.colors[24], glm::vec4(1));
    ASSERT_EQ(mesh.blendShapes.size(), 2u);
    EXPECT_EQ(mesh.BlendShapeIndex("Squash"), 0);
    EXPECT_EQ(mesh.BlendShapeIndex("Open"), 1);
    EXPECT_EQ(mesh.BlendShapeIndex("Wink"), -1);

    // Weights are percentages. At 50 the body is halfway between its poses: half width (0.5 + 1) /
    // 2 = 0.75, top (0.5 + 0) / 2 = 0.25. In the second row the lid stays at 1.1, since it has no
    // pose for Squash.
    struct Case {
        float squash, open;
        glm::vec3 bodyMin, bodyMax;
        float lidTop;
    } cases[] = {
        {0, 0, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.1f},
        {100, 0, {-1, -0.5f, -1}, {1, 0, 1}, 1.1f},
        {50, 100, {-0.75f, -0.5f, -0.75f}, {0.75f, 0.25f, 0.75f}, 2.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.squash << " " << c.open);
        const float weights[] = {c.squash, c.open};
        auto v = mesh.BlendedVertices(weights);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (std::size_t i = 0; i < 24; ++i) {
            lo = glm::min(lo, v[i]);
            hi = glm::max(hi, v[i]);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.bodyMin[a], 1e-5f);
            EXPECT_NEAR(hi[a], c.bodyMax[a], 1e-5f);
        }
        float lidTop = -1e9f;
        for (std::size_t i = 24; i < 48; ++i)
            lidTop = std::max(lidTop, v[i].y);
        EXPECT_NEAR(lidTop, c.lidTop, 1e-5f);
    }
}

TEST_F(MeshComponentsTest, AMirroredPartStaysASolidFacingOut) {
    Model m;
    ModelPart p;
    p.name = "mirrored";
    p.primitive = PrimitiveType::Cone;
    // A negative scale on one axis reverses the winding of the triangles, so Build has to turn it
    // back, or the faces would point inwards.
    p.scale = {-1, 1, 1};
    m.parts = {p};
    Mesh mesh = m.Build();
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        auto i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        // The cross product of two edges points to the side the winding faces. A positive dot
        // product with the stored normal means both agree; a triangle without area would give zero
        // and fail as well.
        glm::vec3 face = glm::cross(mesh.vertices[i1] - mesh.vertices[i0],
                                    mesh.vertices[i2] - mesh.vertices[i0]);
        ASSERT_GT(glm::dot(face, mesh.normals[i0]), 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(MeshComponentsTest, FiltersShareTheMeshOfAPrimitiveOrModelAndKeepTheirOwnWeights) {
    Model crate;
    MakeCrate(crate);
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    auto& fa = a.AddComponent<MeshFilter>();
    auto& fb = b.AddComponent<MeshFilter>();
    fa.SetPrimitive(PrimitiveType::Sphere);
    fb.SetPrimitive(PrimitiveType::Sphere);
    // These are pointers: both filters must use one mesh object, not two equal ones.
    EXPECT_EQ(fa.SharedMesh(), fb.SharedMesh());
    EXPECT_EQ(fa.BlendShapeCount(), 0);

    fa.SetModel(&crate);
    fb.SetModel(&crate);
    ASSERT_EQ(fa.SharedMesh(), fb.SharedMesh());
    EXPECT_EQ(fa.BlendShapeCount(), 2);

    // Weights belong to the filter, not to the mesh, so one shared mesh can stand at 40 here and
    // at 100 for the other filter.
    fa.SetBlendShapeWeight("Open", 40);
    fb.SetBlendShapeWeight("Open", 250);  // clamped
    EXPECT_EQ(fa.GetBlendShapeWeight("Open"), 40);
    EXPECT_EQ(fb.GetBlendShapeWeight("Open"), 100);
    EXPECT_EQ(fa.BlendShapeWeights(), (std::vector<float>{0, 40}));
    // By index, as an animator sets them.
    ASSERT_EQ(fa.BlendShapeIndex("Squash"), 0);
    fa.SetBlendShapeWeight(0, 70.0f);
    fa.SetBlendShapeWeight(5, 10.0f);  // no such shape: ignored
    EXPECT_EQ(fa.BlendShapeWeight(0), 70.0f);
    EXPECT_EQ(fa.BlendShapeWeight(5), 0.0f);
    EXPECT_EQ(fa.BlendShapeWeights(), (std::vector<float>{70, 40}));
    EXPECT_EQ(fb.BlendShapeWeight(0), 0.0f);

    LogCapture log;
    // Setting the same unknown name twice must warn once, or a weight set every frame would flood
    // the log. The count comes after the read below, so reading must not warn either.
    fa.SetBlendShapeWeight("Wink", 10);
    fa.SetBlendShapeWeight("Wink", 20);
    EXPECT_EQ(fa.GetBlendShapeWeight("Wink"), 0);
    EXPECT_EQ(log.Count("has no blend shape"), 1);
    EXPECT_TRUE(log.Contains("MeshFilter on \"a\" has no blend shape \"Wink\"", LogLevel::Warning));

    // A mesh made in code replaces the shared one for this filter only.
    auto own = std::make_shared<const Mesh>(MakeCone());
    fa.SetMesh(own);
    EXPECT_EQ(fa.SharedMesh(), own);
    EXPECT_NE(fb.SharedMesh(), own);
}

TEST_F(MeshComponentsTest, SharedMaterialsReachEveryUserAndAnInstanceIsMadeOnFirstChange) {
    Material shared;
    shared.SetName("Enemy");
    shared.color = {0, 1, 0, 1};
    Material dead;
    dead.SetName("Dead");
    dead.color = {0.3f, 0.3f, 0.3f, 1};

    auto& r1 = scene.CreateObject("r1").AddComponent<MeshRenderer>();
    auto& r2 = scene.CreateObject("r2").AddComponent<MeshRenderer>();
    r1.SetSharedMaterial(&shared);
    r2.SetSharedMaterial(&shared);

    // RenderMaterial gives the material in effect. Both renderers point at the shared one, so a
    // change to it shows in both without being set again.
    shared.textureOffset = {0.5f, 0};
    EXPECT_EQ(r1.RenderMaterial()->textureOffset, glm::vec2(0.5f, 0));
    EXPECT_EQ(r2.RenderMaterial()->textureOffset, glm::vec2(0.5f, 0));

    // The call itself makes the copy, even before a value is changed, so code that only wants to
    // read should use RenderMaterial.
    Material& own = r1.GetMaterial();
    EXPECT_TRUE(r1.HasMaterialInstance());
    EXPECT_EQ(&r1.GetMaterial(), &own);  // made once
    EXPECT_EQ(own.Name(), "Enemy (Instance)");
    EXPECT_EQ(own.color, shared.color);
    own.color.a = 0.2f;
    EXPECT_EQ(r1.RenderMaterial()->color.a, 0.2f);
    EXPECT_EQ(r2.RenderMaterial()->color.a, 1.0f);
    EXPECT_EQ(shared.color.a, 1.0f);
    // The instance no longer follows the shared material.
    shared.color.g = 0.5f;
    EXPECT_EQ(r1.RenderMaterial()->color.g, 1.0f);
    EXPECT_EQ(r2.RenderMaterial()->color.g, 0.5f);

    // Setting a shared material drops the instance together with its changes; r1 then uses dead
    // itself, not a copy.
    r1.SetSharedMaterial(&dead);
    EXPECT_FALSE(r1.HasMaterialInstance());
    EXPECT_EQ(r1.RenderMaterial(), &dead);
    EXPECT_EQ(r2.RenderMaterial(), &shared);

    // No shared material: the instance starts from the defaults.
    auto& r3 = scene.CreateObject("r3").AddComponent<MeshRenderer>();
    // Reading makes no instance, so with nothing set the result is null and callers have to allow
    // for that.
    EXPECT_EQ(r3.RenderMaterial(), nullptr);
    EXPECT_EQ(r3.GetMaterial().color, glm::vec4(1));
}

TEST_F(MeshComponentsTest, ASpriteLiesInItsObjectsPlaneFacingMinusZ) {
    GameObject& o = scene.CreateObject("splat");
    o.GetTransform().SetPosition({0, 1, 5});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.size = glm::vec2(2, 1);
    // The sprite is centred on its object: with a size of 2 by 1 the corners lie 1 and 0.5 away
    // from (0, 1, 5), so x runs from -1 to 1 and y from 0.5 to 1.5. Corner 2 is diagonally
    // opposite corner 0.
    auto c = s.WorldCorners();
    // Seen from the front (from -Z), bottom left is at +X.
    EXPECT_EQ(c[0], glm::vec3(1, 0.5f, 5));
    EXPECT_EQ(c[2], glm::vec3(-1, 1.5f, 5));
    glm::vec3 facing = glm::cross(c[1] - c[0], c[2] - c[0]);
    EXPECT_LT(facing.z, 0.0f);
    s.flipX = true;
    EXPECT_EQ(s.WorldCorners()[0], glm::vec3(-1, 0.5f, 5));
}

// ---- content ------------------------------------------------------------------------

struct Loaded {
    bool ok = false;
    std::vector<ContentError> errors;
    // Owned here and not added to a scene by the loading.
    std::vector<std::unique_ptr<GameObject>> roots;
};

// Runs the stages in order, each only if the one before succeeded, and builds the first scene of
// the manifest. The library is gone on return, so what the objects point at has to live in the
// caller's registry.
Loaded Load(const ContentTest::TempContent& content, AssetRegistry& assets) {
    Loaded out;
    ContentLibrary library(content.Dir());
    out.ok = library.Load(assets, out.errors) && library.CheckAll(out.errors);
    if (out.ok)
        out.ok = library.Build(0, out.roots);
    return out;
}

// Steel names a texture, so content that uses this list must also contain Laser.png under sprites
// or textures, or the check fails.
constexpr const char* kAssets = R"({"assets": [
    {"type": "Material", "name": "Steel", "color": [0.5, 0.5, 0.6, 1], "texture": "Laser",
     "textureOffset": [0.25, 0], "textureScale": [4, 1]},
    {"type": "Model", "name": "Crate", "parts": [
        {"name": "body", "primitive": "Box", "color": [1, 0, 0, 1],
         "shapes": [{"name": "Squash", "scale": [2, 0.5, 2]}]},
        {"name": "lid", "primitive": "Cylinder", "position": [0, 1, 0], "rotation": [0, 0, 90]}]}
]})";

TEST_F(MeshComponentsTest, ContentDescribesMeshesMaterialsAndSprites) {
    ContentTest::TempContent content;
    content.Write("manifest.json", R"({"scenes": ["S"]})");
    content.Write("assets/a.json", kAssets);
    content.Write("sprites/Laser.png", "");  // named by a material; only its being there counts
    content.Write("textures/Web.png", "");   // and one named by the sprite renderer
    content.Write("scenes/S.json", R"({"objects": [
        {"name": "A", "components": [
            {"type": "MeshFilter", "model": "Crate", "blendShapeWeights": [{"name": "Squash", "weight": 40}]},
            {"type": "MeshRenderer", "material": "Steel"}]},
        {"name": "B", "components": [{"type": "MeshFilter", "mesh": "Capsule"}, {"type": "MeshRenderer", "material": "Steel"}]},
        {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "Web", "size": [0.5, 0.5], "color": [1, 1, 1, 0.5]}]}
    ]})");
    // Declared before the loaded objects and so destroyed after them, as they point at its
    // materials and models.
    AssetRegistry assets;
    Loaded l = Load(content, assets);
    ASSERT_TRUE(l.ok) << (l.errors.empty() ? "" : l.errors[0].ToString());
    ASSERT_EQ(l.roots.size(), 3u);

    auto* fa = l.roots[0]->GetComponent<MeshFilter>();
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fa->model, nullptr);
    EXPECT_EQ(fa->model->parts.size(), 2u);
    EXPECT_EQ(fa->model->parts[1].primitive, PrimitiveType::Cylinder);
    // Content gives weights by shape name, while the filter lists them by index; this Crate has a
    // single shape.
    EXPECT_EQ(fa->BlendShapeWeights(), (std::vector<float>{40}));

    // A weight for a shape the model lacks is said once, when the filter wakes.
    {
        LogCapture log;
        // Built outside the scene so that its fields can be filled in before it wakes. AddRoot
        // wakes it, and the warning must come then.
        auto object = GameObject::Create("Wrong");
        auto& filter = object->AddComponent<MeshFilter>();
        filter.model = fa->model;
        filter.blendShapeWeights = {{"Wink", 10}};
        GameObject& live = scene.AddRoot(std::move(object));
        EXPECT_TRUE(
            log.Contains("MeshFilter on \"Wrong\" has no blend shape \"Wink\"", LogLevel::Warning));
        // The list has one entry, for Squash; the unknown Wink adds none. Reading it must not warn
        // again, which the count after it confirms.
        EXPECT_EQ(live.GetComponent<MeshFilter>()->BlendShapeWeights(), (std::vector<float>{0}));
        EXPECT_EQ(log.Count("has no blend shape"), 1);
    }
    auto* ra = l.roots[0]->GetComponent<MeshRenderer>();
    auto* rb = l.roots[1]->GetComponent<MeshRenderer>();
    ASSERT_NE(ra->SharedMaterial(), nullptr);
    EXPECT_EQ(ra->SharedMaterial(), rb->SharedMaterial());
    EXPECT_EQ(ra->SharedMaterial()->texture, "Laser");
    EXPECT_EQ(ra->SharedMaterial()->textureScale, glm::vec2(4, 1));
    EXPECT_EQ(l.roots[1]->GetComponent<MeshFilter>()->mesh, PrimitiveType::Capsule);
    auto* sprite = l.roots[2]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(glm::vec2(sprite->size), glm::vec2(0.5f));
    EXPECT_EQ(sprite->color.a, 0.5f);
}

// One piece of faulty content and the error it must cause. The path is a JSON pointer, with list
// positions counted from 0, and the fragment is only a part of the message.
struct BadCase {
    const char* name;
    const char* file;  // "assets" or "scene"
    const char* text;  // the asset list, or the components of object "A"
    const char* path;
    const char* fragment;
};

TEST_F(MeshComponentsTest, BadValuesAreContentErrorsAtTheirPaths) {
    // The path leads as close to the fault as it can: a weight out of range is reported at its
    // key, a negative size at its element (/size/1 for the -2), a missing name at the entry that
    // lacks it. A texture is a bare name, so one with path parts is refused as a name rather than
    // reported as missing.
    const BadCase cases[] = {
        {"WeightAbove100", "scene",
         R"({"type": "MeshFilter", "mesh": "Box", "blendShapeWeights": [{"name": "Squash", "weight": 150}]})",
         "/objects/0/components/0/blendShapeWeights/0/weight", "0..100, got 150"},
        {"NegativeWeight", "scene",
         R"({"type": "MeshFilter", "blendShapeWeights": [{"name": "Squash", "weight": -1}]})",
         "/objects/0/components/0/blendShapeWeights/0/weight", "0..100"},
        {"WeightWithoutName", "scene",
         R"({"type": "MeshFilter", "blendShapeWeights": [{"weight": 5}]})",
         "/objects/0/components/0/blendShapeWeights/0", "needs the \"name\""},
        {"UnknownWeightKey", "scene",
         R"({"type": "MeshFilter", "blendShapeWeights": [{"name": "A", "wieght": 5}]})",
         "/objects/0/components/0/blendShapeWeights/0/wieght", "unknown key \"wieght\""},
        {"UnknownPrimitive", "scene", R"({"type": "MeshFilter", "mesh": "Torus"})",
         "/objects/0/components/0/mesh", "unknown value \"Torus\""},
        {"MissingMaterial", "scene", R"({"type": "MeshRenderer", "material": "Gold"})",
         "/objects/0/components/0/material", "no data asset \"Gold\""},
        {"NegativeSpriteSize", "scene", R"({"type": "SpriteRenderer", "size": [1, -2]})",
         "/objects/0/components/0/size/1", "must not be negative, got -2"},
        {"PartWithoutPrimitive", "assets",
         R"({"type": "Model", "name": "M", "parts": [{"name": "body"}]})",
         "/assets/0/parts/0/primitive", "needs a \"primitive\""},
        {"DuplicatePart", "assets",
         R"({"type": "Model", "name": "M", "parts": [{"name": "arm", "primitive": "Box"}, {"name": "arm", "primitive": "Capsule"}]})",
         "/assets/0/parts/1/name", "a second part named \"arm\""},
        {"TwoPosesForOneShape", "assets",
         R"({"type": "Model", "name": "M", "parts": [{"name": "a", "primitive": "Box", "shapes": [{"name": "S"}, {"name": "S"}]}]})",
         "/assets/0/parts/0/shapes/1", "second pose for blend shape \"S\""},
        {"MissingTexture", "assets", R"({"type": "Material", "name": "M", "texture": "Web"})",
         "/assets/0/texture", "neither sprites/Web.png nor textures/Web.png"},
        {"TextureOutsideTheContent", "assets",
         R"({"type": "Material", "name": "M", "texture": "../../etc/passwd"})", "/assets/0/texture",
         "is not a texture name"},
        {"MissingSpriteOfASpriteRenderer", "scene",
         R"({"type": "SpriteRenderer", "sprite": "Splat"})", "/objects/0/components/0/sprite",
         "no texture \"Splat\": neither sprites/Splat.png nor textures/Splat.png"},
        {"SpriteRendererOutsideTheContent", "scene",
         R"({"type": "SpriteRenderer", "sprite": "/tmp/Splat"})", "/objects/0/components/0/sprite",
         "is not a texture name"},
        {"MissingSpriteOfAnImage", "scene", R"({"type": "Image", "sprite": "Panel"})",
         "/objects/0/components/0/sprite", "no sprite \"Panel\": sprites/Panel.png is in"},
        {"PartScaleNotVector", "assets",
         R"({"type": "Model", "name": "M", "parts": [{"name": "a", "primitive": "Box", "scale": 2}]})",
         "/assets/0/parts/0/scale", "expected an array of 3 numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentTest::TempContent content;
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        bool asset = std::string(c.file) == "assets";
        // Both files are written in each case, the other one with an empty list, so that the text
        // under test is the only fault.
        content.Write("assets/a.json",
                      std::string(R"({"assets": [)") + (asset ? c.text : "") + "]}");
        content.Write("scenes/S.json",
                      std::string(R"({"objects": [{"name": "A", "components": [)") +
                          (asset ? "" : c.text) + "]}]}");
        LogCapture log;
        AssetRegistry assets;
        Loaded l = Load(content, assets);
        EXPECT_FALSE(l.ok);
        // One error has to match in path, message and file together. Others may stand beside it,
        // so a fault that causes further errors still passes.
        auto match = std::find_if(l.errors.begin(), l.errors.end(), [&](const ContentError& e) {
            return e.path == c.path && e.message.find(c.fragment) != std::string::npos &&
                   e.file.find(asset ? "a.json" : "S.json") != std::string::npos;
        });
        EXPECT_NE(match, l.errors.end()) << "errors:\n"
                                         << [&] {
                                                // gtest evaluates what is streamed into an
                                                // expectation only when it fails, so this list costs
                                                // nothing otherwise.
                                                std::string s;
                                                for (auto& e : l.errors)
                                                    s += e.ToString() + "\n";
                                                return s;
                                            }();
    }
}

}  // namespace
