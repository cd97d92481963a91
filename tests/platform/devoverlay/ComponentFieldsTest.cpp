// The overlay's object tree and its field editor, headless: fields read and written
// through the registry's descriptions, as content reads them.
#include "platform/devoverlay/ComponentFields.h"

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/devoverlay/ObjectTree.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

using namespace Platform;

namespace {

// No audio device is opened, so the tests run on machines without one, and the fixed seed makes
// runs repeatable.
EngineOptions Quiet() {
    return {.openAudioDevice = false, .randomSeed = 1};
}

// Left out of the registry on purpose, so the object tree test has a component with no type
// description.
class Unregistered : public Component {};

// The result points into the caller's vector, so it lasts only as long as that vector is alive and
// unchanged. Null means no field has that name.
const FieldValue* FindValue(const std::vector<FieldValue>& fields, std::string_view name) {
    for (const FieldValue& f : fields) {
        if (f.field->name == name)
            return &f;
    }
    return nullptr;
}

TEST(ComponentFields, KindsFollowTheWrittenValueAndTheFieldsName) {
    struct Case {
        const char* name;
        Json value;
        FieldKind kind;
    };
    // A colour needs both a fitting name, in either spelling or case, and three or four numbers.
    // "border" has four numbers but not the name, so it stays plain Numbers; "colors" has the name
    // but holds strings, so it is read-only. Five numbers are too many for the number editor,
    // while "offset" with two is accepted.
    const Case cases[] = {
        {"enabled", true, FieldKind::Bool},
        {"count", 3, FieldKind::Integer},
        {"speed", 2.5, FieldKind::Number},
        {"color", Json::array({1.0, 0.5, 0.0, 1.0}), FieldKind::Colour},
        {"backgroundColour", Json::array({1.0, 0.5, 0.0}), FieldKind::Colour},
        {"Tint", Json::array({1, 1, 1, 1}), FieldKind::Colour},
        {"border", Json::array({1.0, 2.0, 3.0, 4.0}), FieldKind::Numbers},
        {"offset", Json::array({1.0, 2.0}), FieldKind::Numbers},
        {"colorOf", Json::array({1.0, 2.0}), FieldKind::Numbers},  // two numbers: no colour
        {"colors", Json::array({"a", "b", "c"}), FieldKind::ReadOnly},
        {"points", Json::array({1.0, 2.0, 3.0, 4.0, 5.0}), FieldKind::ReadOnly},
        {"sprite", "hero.png", FieldKind::ReadOnly},
        {"target", nullptr, FieldKind::ReadOnly},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since the expectation below is the same line for
        // each case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindOfField(c.name, c.value), c.kind);
    }
}

TEST(ComponentFields, ReadsAComponentsFieldsThroughItsType) {
    Engine engine{Quiet()};
    Image& image = Engine::Scenes().ActiveScene().CreateObject("icon").AddComponent<Image>();
    image.color = {0.25f, 0.5f, 0.75f, 1.0f};
    image.fillAmount = 0.5f;
    image.fillOrigin = 2;
    const TypeInfo* type = image.Type();
    ASSERT_NE(type, nullptr);
    const std::vector<FieldValue> fields = ReadComponentFields(image, *type);
    // One entry per described field, including those of the base: a field that cannot be edited is
    // still listed, as ReadOnly.
    ASSERT_EQ(fields.size(), type->fields.size());

    const FieldValue* color = FindValue(fields, "color");  // from its base, Graphic
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->kind, FieldKind::Colour);
    // The member holds floats and the JSON holds doubles, yet exact equality works because 0.25,
    // 0.5, 0.75 and 1.0 have exact binary forms. A value such as 0.1 would differ after widening.
    EXPECT_EQ(color->value, Json::array({0.25, 0.5, 0.75, 1.0}));
    ASSERT_NE(FindValue(fields, "fillAmount"), nullptr);
    EXPECT_EQ(FindValue(fields, "fillAmount")->kind, FieldKind::Number);
    EXPECT_EQ(FindValue(fields, "fillOrigin")->value, 2);
    EXPECT_EQ(FindValue(fields, "fillOrigin")->kind, FieldKind::Integer);
    EXPECT_EQ(FindValue(fields, "raycastTarget")->kind, FieldKind::Bool);
    EXPECT_EQ(FindValue(fields, "type")->kind, FieldKind::ReadOnly);  // an enum, by name
    EXPECT_EQ(FindValue(fields, "border")->kind, FieldKind::Numbers);
}

TEST(ComponentFields, AnEditWritesTheMemberAsContentWould) {
    Engine engine{Quiet()};
    Image& image = Engine::Scenes().ActiveScene().CreateObject("icon").AddComponent<Image>();
    const TypeInfo& type = *image.Type();
    std::string error;

    // Each edit goes by the field's description, not the member itself, and the member is then
    // read directly to show that the JSON value arrived converted. The four edits cover a number,
    // a bool, an integer and a colour.
    EXPECT_TRUE(EditComponentField(image, type, *type.FindField("fillAmount"), 0.25, error));
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    EXPECT_TRUE(EditComponentField(image, type, *type.FindField("raycastTarget"), false, error));
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_TRUE(EditComponentField(image, type, *type.FindField("fillOrigin"), 3, error));
    EXPECT_EQ(image.fillOrigin, 3);
    EXPECT_TRUE(EditComponentField(image, type, *type.FindField("color"),
                                   Json::array({1.0, 0.0, 0.5, 0.5}), error));
    EXPECT_EQ(image.color, glm::vec4(1.0f, 0.0f, 0.5f, 0.5f));
    // The string is shared by all four edits, so a message left by any of them, even one that
    // returned true, shows up here.
    EXPECT_TRUE(error.empty()) << error;
}

TEST(ComponentFields, ARefusedEditKeepsTheMemberAndSaysWhy) {
    Engine engine{Quiet()};
    Image& image = Engine::Scenes().ActiveScene().CreateObject("icon").AddComponent<Image>();
    image.color = {0.1f, 0.2f, 0.3f, 0.4f};
    const TypeInfo& type = *image.Type();
    struct Case {
        const char* field;
        Json value;
        const char* says;
    };
    // The rows fail for different reasons: a wrong type, and a number that is valid JSON but does
    // not fit. A float reaches about 3.4e38, so 1e39 parses as a double and is still refused.
    const Case cases[] = {
        {"fillAmount", "half", "expected a number"},
        {"fillAmount", 1e39, "out of range"},
        {"raycastTarget", "yes", "expected"},
        // A colour refused at its last number: the first three must not stay written.
        {"color", Json::array({0.9, 0.9, 0.9, "x"}), "color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Despite its name, write changes nothing in the component here: it gives the member's
        // current value as JSON. Taking it before and after the edit lets one comparison serve
        // fields of different types.
        const Json before = type.FindField(c.field)->write(image);
        std::string error;
        EXPECT_FALSE(EditComponentField(image, type, *type.FindField(c.field), c.value, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message must say where the edit came from as well as which field it was, as type and
        // field name, for example Image/fillAmount.
        EXPECT_NE(error.find("developer overlay"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("Image/") + c.field), std::string::npos) << error;
        EXPECT_EQ(type.FindField(c.field)->write(image), before);
    }
    // Checks the member itself against the values set at the start, so the result does not rest
    // only on the registry's own conversion.
    EXPECT_EQ(image.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(ObjectTree, ShowsEveryLoadedSceneTreeInOrderWithItsComponents) {
    Engine engine{Quiet()};
    Scene& scene = Engine::Scenes().ActiveScene();
    GameObject& root = scene.CreateObject("Root");
    root.AddComponent<Image>();
    root.AddComponent<Unregistered>();
    GameObject& child = scene.CreateObject("Hidden");
    // Parenting takes Hidden out of the scene's roots. Three objects are created, but only Root
    // and Second remain as roots, in creation order.
    child.SetParent(&root);
    child.SetActive(false);
    scene.CreateObject("Second");

    std::vector<SceneNode> tree = BuildObjectTree(Engine::Scenes());
    ASSERT_EQ(tree.size(), 1u) << "an empty scene kept across loads is left out";
    EXPECT_EQ(tree[0].name, scene.Name());
    ASSERT_EQ(tree[0].roots.size(), 2u);
    const ObjectNode& first = tree[0].roots[0];
    EXPECT_EQ(first.name, "Root");
    // The node carries the address of the live object, not a copy of it, so it must not be used
    // once that object is destroyed.
    EXPECT_EQ(first.object, &root);
    ASSERT_EQ(first.components.size(), 2u);
    EXPECT_EQ(first.components[0].typeName, "Image");
    EXPECT_EQ(first.components[0].type, TypeRegistry::Global().Find("Image"));
    EXPECT_EQ(first.components[1].type, nullptr) << "no fields to show for an unknown type";
    // An unregistered component still gets some name to display. The exact text is left open, so
    // only its presence is checked.
    EXPECT_FALSE(first.components[1].typeName.empty());
    ASSERT_EQ(first.children.size(), 1u);
    EXPECT_EQ(first.children[0].name, "Hidden");
    // Inactive objects are listed too, with their own flag, so they stay reachable in the overlay.
    EXPECT_FALSE(first.children[0].activeSelf);
    EXPECT_EQ(tree[0].roots[1].name, "Second");

    GameObject& kept = scene.CreateObject("Kept");
    Engine::Scenes().DontDestroyOnLoad(kept);
    // The tree is a snapshot and has to be built again to show Kept. Assigning it replaces the old
    // nodes, so the reference named first must not be used after this line.
    tree = BuildObjectTree(Engine::Scenes());
    ASSERT_EQ(tree.size(), 2u);
    // The persistent scene now has an object, so it appears, placed after the ordinary scene.
    EXPECT_TRUE(tree[1].persistent);
    ASSERT_EQ(tree[1].roots.size(), 1u);
    EXPECT_EQ(tree[1].roots[0].name, "Kept");
}

}  // namespace
