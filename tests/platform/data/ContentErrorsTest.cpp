// Every kind of content error, each naming its file, JSON path (and line, for syntax
// errors), and the loader's refusal to crash on anything a file can hold.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/data/ContentJson.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/data/NameInMessage.h"
#include "platform/log/Log.h"

using namespace Platform;
using namespace ContentTest;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// One row of the table behind the parameterised test. The row's files are written to a fresh
// content folder and loaded, and a single reported error must then agree with file, path, fragment
// and line together. Two errors that each match half of them do not count.
struct ErrorCase {
    const char* name;
    Files files;           // relative path → text; a manifest naming "S" and an empty
                           // scenes/S.json are added unless given
    const char* file;      // the end of the file name the error must give
    // Compared for equality, unlike file and fragment, which match a part. It is a std::string
    // because many rows build it at run time with F().
    std::string path;      // its JSON path
    const char* fragment;  // part of its message
    // Also compared for equality, so the default of 0 demands an error without a line. Rows whose
    // text parses but has wrong content keep 0; rows where the parser itself gives up set the
    // line.
    int line = 0;          // the line it must give (0: none)
};

// googletest prints a parameter through this operator when a test fails or is listed. Without it
// the struct would be shown as a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
    return os << c.name;
}

// Scene S with the given root objects.
std::pair<std::string, std::string> S(const std::string& objects) {
    // The text is pasted in unescaped, so it may hold several objects separated by commas. The
    // first of them is /objects/0 in the expected paths.
    return {"scenes/S.json", "{\"objects\": [" + objects + "]}"};
}
// Scene S with one object "A" carrying a TestKinds with the given fields.
std::pair<std::string, std::string> K(const std::string& fields, const std::string& more = "") {
    // The fields are pasted after the comma that follows "type", so they must not be empty or
    // start with a comma. The extra text lands after A's closing brace and must bring its own
    // comma: ", {\"name\": \"B\"}" makes B the object at /objects/1, while A stays at /objects/0.
    return S(R"({"name": "A", "components": [{"type": "TestKinds", )" + fields + "}]}" + more);
}
// Template G: a TestKinds root with a child "Eye" carrying a TestProbe.
std::pair<std::string, std::string> G() {
    // The two component types are kept apart on purpose of the override rows: the root has no
    // TestProbe and Eye has no TestKinds, so naming either in the wrong place must be refused.
    // Adding one to the other object would turn those rows into valid content.
    return {"templates/G.json", R"({"name": "G", "components": [{"type": "TestKinds"}],
              "children": [{"name": "Eye", "components": [{"type": "TestProbe"}]}]})"};
}
// Places G but does not write it: a row has to list G() beside this, or it would get an unknown
// template error as well. In the overrides, the key "" stands for the root of the template, and
// "Eye" for its child.
std::pair<std::string, std::string> Overrides(const std::string& overrides) {
    return S(R"({"template": "G", "overrides": )" + overrides + "}");
}
// The file argument may contain a folder: "sub/b" becomes assets/sub/b.json, which is how the
// duplicate name row shows that asset files in subfolders are read too.
std::pair<std::string, std::string> Asset(const std::string& text, const char* file = "a") {
    return {std::string("assets/") + file + ".json", text};
}
// A row that gives this replaces the default manifest, so it must list "S" itself if the scene is
// to be found through it.
std::pair<std::string, std::string> Manifest(const std::string& text) {
    return {"manifest.json", text};
}

// Given relative to the content folder. The test compares just the end of the reported name, and
// also looks at the leading folder of this text to decide whether the scene must be refused.
constexpr const char* kScene = "scenes/S.json";
// Where K() puts its component: first object, first component. It ends in a slash so that a field
// name can follow directly.
constexpr const char* kField = "/objects/0/components/0/";

// The text is appended as it is, so it can reach into a list: F("numbers/1") gives
// /objects/0/components/0/numbers/1, the second element.
std::string F(const char* field) {
    return std::string(kField) + field;
}

// Each row's name becomes part of a test name, so it must be unique and made of letters and
// digits. A row passes if the wanted error is among those reported, others being allowed. This is
// why BrokenTemplateRefusesScene and BrokenTemplateNamesItsOwnFile can use the same files: one
// looks for the error in the scene, the other for the one in the template.
std::vector<ErrorCase> Cases() {
    return {
        // ---- objects and scenes
        {"UnknownObjectKey",
         {S(R"({"name": "A", "postion": [0, 0, 0]})")},
         kScene,
         "/objects/0/postion",
         "unknown key \"postion\" (did you mean \"position\"?)"},
        {"MissingName", {S(R"({"components": []})")}, kScene, "/objects/0", "missing \"name\""},
        {"NameNotString",
         {S(R"({"name": 3})")},
         kScene,
         "/objects/0/name",
         "expected a string, got an integer"},
        {"LayerOutOfRange",
         {S(R"({"name": "A", "layer": 40})")},
         kScene,
         "/objects/0/layer",
         "layer 40 is out of range"},
        {"PositionWrongLength",
         {S(R"({"name": "A", "position": [1, 2]})")},
         kScene,
         "/objects/0/position",
         "expected an array of 3 numbers, got an array of 2"},
        {"RotationElementWrongType",
         {S(R"({"name": "A", "rotation": [0, "x", 0]})")},
         kScene,
         "/objects/0/rotation/1",
         "expected a number, got a string"},
        {"ActiveNotBoolean",
         {S(R"({"name": "A", "active": 1})")},
         kScene,
         "/objects/0/active",
         "expected a boolean, got an integer"},
        {"ChildrenNotArray",
         {S(R"({"name": "A", "children": {}})")},
         kScene,
         "/objects/0/children",
         "expected an array of objects, got an object"},
        {"ChildNotObject",
         {S(R"({"name": "A", "children": [5]})")},
         kScene,
         "/objects/0/children/0",
         "expected an object, got an integer"},
        {"DeepChildError",
         {S(R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C", "scale": "big"}]}]})")},
         kScene,
         "/objects/0/children/0/children/0/scale",
         "expected an array of 3 numbers, got a string"},
        {"UnknownSceneKey",
         {{"scenes/S.json", R"({"objects": [], "lights": []})"}},
         kScene,
         "/lights",
         "unknown key \"lights\""},
        {"MissingObjects", {{"scenes/S.json", "{}"}}, kScene, "/", "missing \"objects\""},
        {"SceneNotObject", {{"scenes/S.json", "[]"}}, kScene, "/", "expected a scene"},
        {"ObjectsNotArray",
         {{"scenes/S.json", R"({"objects": {}})"}},
         kScene,
         "/objects",
         "expected an array of objects"},

        // ---- component entries and field values
        {"UnknownComponentType",
         {S(R"({"name": "A", "components": [{"type": "TestKind"}]})")},
         kScene,
         F("type"),
         "unknown component type \"TestKind\" (did you mean \"TestKinds\"?)"},
        {"AssetTypeAsComponent",
         {S(R"({"name": "A", "components": [{"type": "TestPalette"}]})")},
         kScene,
         F("type"),
         "\"TestPalette\" is a data asset type, not a component"},
        {"AbstractComponent",
         {S(R"({"name": "A", "components": [{"type": "TestAbstractComponent"}]})")},
         kScene,
         F("type"),
         "cannot be created"},
        {"ComponentWithoutType",
         {S(R"({"name": "A", "components": [{"count": 1}]})")},
         kScene,
         "/objects/0/components/0",
         "missing \"type\""},
        {"ComponentNotObject",
         {S(R"({"name": "A", "components": ["TestKinds"]})")},
         kScene,
         "/objects/0/components/0",
         "expected a component"},
        {"UnknownField",
         {K(R"("cout": 1)")},
         kScene,
         F("cout"),
         "unknown field \"cout\" of TestKinds (did you mean \"count\"?)"},
        {"IntGivenString",
         {K(R"("count": "3")")},
         kScene,
         F("count"),
         "expected an integer, got a string"},
        {"IntGivenFraction",
         {K(R"("count": 1.5)")},
         kScene,
         F("count"),
         "expected an integer, got a number"},
        {"IntOutOfRange",
         {K(R"("count": 3000000000)")},
         kScene,
         F("count"),
         "integer 3000000000 is out of range"},
        {"BoolGivenNumber",
         {K(R"("flag": 1)")},
         kScene,
         F("flag"),
         "expected a boolean, got an integer"},
        {"FloatGivenString",
         {K(R"("speed": "fast")")},
         kScene,
         F("speed"),
         "expected a number, got a string"},
        {"StringGivenNumber",
         {K(R"("label": 3)")},
         kScene,
         F("label"),
         "expected a string, got an integer"},
        {"EnumUnknownName",
         {K(R"("mode": "Run")")},
         kScene,
         F("mode"),
         "unknown value \"Run\" (expected one of Idle, Patrol, Chase)"},
        {"EnumOutOfRange", {K(R"("mode": 7)")}, kScene, F("mode"), "value 7 is out of range"},
        {"Vec2WrongLength",
         {K(R"("size": [1])")},
         kScene,
         F("size"),
         "expected an array of 2 numbers, got an array of 1"},
        {"ColourWrongLength",
         {K(R"("tint": [1, 1, 1])")},
         kScene,
         F("tint"),
         "expected an array of 4 numbers, got an array of 3"},
        {"RotationFieldWrongType",
         {K(R"("facing": {"y": 90})")},
         kScene,
         F("facing"),
         "expected an array of 3 numbers, got an object"},
        {"ListElementWrongType",
         {K(R"("numbers": [1, "2"])")},
         kScene,
         F("numbers/1"),
         "expected an integer, got a string"},
        {"ListGivenScalar",
         {K(R"("words": "a")")},
         kScene,
         F("words"),
         "expected an array, got a string"},
        {"EnabledNotBoolean",
         {K(R"("enabled": "no")")},
         kScene,
         F("enabled"),
         "expected a boolean, got a string"},

        // ---- references
        {"DanglingObjectPath",
         {K(R"("target": "A/Nope")")},
         kScene,
         F("target"),
         "dangling reference: no object \"A/Nope\""},
        {"ComponentMissingOnObject",
         {K(R"("peer": "B")", R"(, {"name": "B"})")},
         kScene,
         F("peer"),
         "dangling reference: object \"B\" has no TestKinds"},
        {"ReferenceNotAPath",
         {K(R"("target": 5)")},
         kScene,
         F("target"),
         "expected an object path or null, got an integer"},
        {"DanglingAssetName",
         {K(R"("palette": "Nope")")},
         kScene,
         F("palette"),
         "dangling reference: no data asset \"Nope\""},
        {"AssetOfWrongType",
         {K(R"("palette": "Loud")"), Asset(R"({"type": "TestSettings", "name": "Loud"})")},
         kScene,
         F("palette"),
         "data asset \"Loud\" is not a TestPalette"},
        {"DanglingReferenceInList",
         {K(R"("targets": ["A", "Z"])")},
         kScene,
         F("targets/1"),
         "dangling reference: no object \"Z\""},
        {"AssetReferenceNotAName",
         {K(R"("palettes": [3])")},
         kScene,
         F("palettes/0"),
         "expected a data asset name or null, got an integer"},

        // ---- templates and placements
        {"UnknownTemplate",
         {S(R"({"template": "Nope"})")},
         kScene,
         "/objects/0/template",
         "unknown template \"Nope\""},
        {"TemplateNameNotString",
         {S(R"({"template": 1})")},
         kScene,
         "/objects/0/template",
         "expected a template name, got an integer"},
        {"TemplateNameLeavesFolder",
         {S(R"({"template": "../scenes/S"})")},
         kScene,
         "/objects/0/template",
         "is not a valid template name"},
        {"TemplateCycle",
         {S(R"({"template": "A"})"),
          {"templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})"},
          {"templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})"}},
         "templates/B.json",
         "/children/0/template",
         "template cycle: A -> B -> A"},
        {"TemplatePlacesItself",
         {S(R"({"template": "L"})"),
          {"templates/L.json", R"({"name": "L", "children": [{"template": "L"}]})"}},
         "templates/L.json",
         "/children/0/template",
         "template cycle: L -> L"},
        {"BrokenTemplateRefusesScene",
         {S(R"({"template": "Bad"})"),
          {"templates/Bad.json",
           R"({"name": "Bad", "components": [{"type": "TestKinds", "sped": 1}]})"}},
         kScene,
         "/objects/0/template",
         "template \"Bad\" is refused"},
        {"BrokenTemplateNamesItsOwnFile",
         {S(R"({"template": "Bad"})"),
          {"templates/Bad.json",
           R"({"name": "Bad", "components": [{"type": "TestKinds", "sped": 1}]})"}},
         "templates/Bad.json",
         "/components/0/sped",
         "unknown field \"sped\" of TestKinds"},
        {"TemplateDanglingInternalReference",
         {S(R"({"template": "T"})"),
          {"templates/T.json",
           R"({"name": "T", "components": [{"type": "TestKinds", "target": "Nope"}]})"}},
         "templates/T.json",
         "/components/0/target",
         "no object \"Nope\""},
        // Inside a template a path starts below the root: its own name is not a segment.
        {"TemplatePathsAreRelativeToItsRoot",
         {S(R"({"template": "T"})"),
          {"templates/T.json",
           R"({"name": "T", "components": [{"type": "TestKinds", "target": "T"}]})"}},
         "templates/T.json",
         "/components/0/target",
         "no object \"T\""},
        {"UnknownPlacementKey",
         {S(R"({"template": "G", "children": []})"), G()},
         kScene,
         "/objects/0/children",
         "unknown key \"children\""},
        {"PlacementValueWrongType",
         {S(R"({"template": "G", "position": "here"})"), G()},
         kScene,
         "/objects/0/position",
         "expected an array of 3 numbers, got a string"},
        {"PlacementCheckedWithoutItsTemplate",
         {S(R"({"template": "Nope", "layer": 99})")},
         kScene,
         "/objects/0/layer",
         "layer 99 is out of range"},
        {"OverridesNotObject",
         {Overrides("[]"), G()},
         kScene,
         "/objects/0/overrides",
         "expected an object of paths inside the template"},
        {"OverrideUnknownPath",
         {Overrides(R"({"Nope": {}})"), G()},
         kScene,
         "/objects/0/overrides/Nope",
         "no object \"Nope\" in template \"G\""},
        {"OverridePathIsEscaped",
         {Overrides(R"({"Eye/Lid": {}})"), G()},
         kScene,
         "/objects/0/overrides/Eye~1Lid",
         "no object \"Eye/Lid\" in template \"G\""},
        {"OverrideUnknownComponentType",
         {Overrides(R"({"": {"TestKnds": {}}})"), G()},
         kScene,
         "/objects/0/overrides//TestKnds",
         "unknown component type \"TestKnds\" (did you mean \"TestKinds\"?)"},
        {"OverrideComponentNotOnObject",
         {Overrides(R"({"Eye": {"TestKinds": {"count": 1}}})"), G()},
         kScene,
         "/objects/0/overrides/Eye/TestKinds",
         "object \"Eye\" of template \"G\" has no TestKinds"},
        {"OverrideComponentNotOnRoot",
         {Overrides(R"({"": {"TestProbe": {"value": 1}}})"), G()},
         kScene,
         "/objects/0/overrides//TestProbe",
         "the root of template \"G\" has no TestProbe"},
        {"OverrideUnknownField",
         {Overrides(R"({"": {"TestKinds": {"sped": 1}}})"), G()},
         kScene,
         "/objects/0/overrides//TestKinds/sped",
         "unknown field \"sped\" of TestKinds (did you mean \"speed\"?)"},
        {"OverrideWrongValueType",
         {Overrides(R"({"": {"TestKinds": {"count": "many"}}})"), G()},
         kScene,
         "/objects/0/overrides//TestKinds/count",
         "expected an integer, got a string"},
        {"OverrideDanglingReference",
         {Overrides(R"({"": {"TestKinds": {"target": "Nowhere"}}})"), G()},
         kScene,
         "/objects/0/overrides//TestKinds/target",
         "dangling reference: no object \"Nowhere\""},
        {"OverrideSameObjectTwice",
         {Overrides(
              R"({"Eye": {"TestProbe": {"value": 1}}, "./Eye": {"TestProbe": {"value": 2}}})"),
          G()},
         kScene,
         "/objects/0/overrides/Eye",
         "names the same object as \"./Eye\""},
        {"OverrideFieldsNotObject",
         {Overrides(R"({"Eye": {"TestProbe": 3}})"), G()},
         kScene,
         "/objects/0/overrides/Eye/TestProbe",
         "expected an object of field values"},

        // ---- malformed JSON: the parser's byte offset as a line
        {"MissingValue",
         {{"scenes/S.json", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}\n"}},
         kScene,
         "/objects/0/name",
         "malformed JSON at column 14",
         3},
        {"TrailingComma",
         {{"scenes/S.json", "{\n  \"objects\": [\n    {\"name\": \"A\"},\n  ]\n}\n"}},
         kScene,
         "/objects/0",
         "malformed JSON at column 3",
         4},
        {"UnexpectedEnd",
         {{"scenes/S.json", "{\n  \"objects\": [\n    {\"name\": \"A\"}\n"}},
         kScene,
         "/objects/0",
         "unexpected end of input",
         4},
        {"EmptyFile", {{"scenes/S.json", ""}}, kScene, "/", "malformed JSON at column 1", 1},
        {"RepeatedKey",
         {S(R"({"name": "A", "name": "B"})")},
         kScene,
         "/objects/0/name",
         "key given twice"},
        {"MalformedTemplate",
         {S(R"({"template": "G"})"), {"templates/G.json", "{\"name\": \"G\",\n\"components\": [}"}},
         "templates/G.json",
         "/components",
         "malformed JSON at column 16",
         2},
        {"MalformedAsset",
         {Asset("{\"type\": \"TestPalette\",\n \"name\": \"P\",\n \"weight\": 1 2}")},
         "assets/a.json",
         "/weight",
         "malformed JSON",
         3},
        {"MalformedManifest",
         {Manifest("{\"scenes\": [\"S\"\n\"T\"]}")},
         "manifest.json",
         "/scenes/0",
         "malformed JSON",
         2},

        // ---- the manifest
        {"DuplicateSceneName",
         {Manifest(R"({"scenes": ["S", "S"]})")},
         "manifest.json",
         "/scenes/1",
         "duplicate scene name \"S\" (also at /scenes/0)"},
        {"SceneWithoutFile",
         {Manifest(R"({"scenes": ["S", "Gone"]})")},
         "manifest.json",
         "/scenes/1",
         "scene \"Gone\" has no file"},
        {"SceneNameNotString",
         {Manifest(R"({"scenes": ["S", 3]})")},
         "manifest.json",
         "/scenes/1",
         "expected a scene name, got an integer"},
        {"SceneNameLeavesFolder",
         {Manifest(R"({"scenes": ["../S"]})")},
         "manifest.json",
         "/scenes/0",
         "is not a valid scene name"},
        {"UnknownManifestKey",
         {Manifest(R"({"scenes": ["S"], "first": "S"})")},
         "manifest.json",
         "/first",
         "unknown key \"first\""},
        {"ScenesNotArray",
         {Manifest(R"({"scenes": "S"})")},
         "manifest.json",
         "/scenes",
         "expected an array of scene names"},

        // ---- data assets
        {"UnknownAssetType",
         {Asset(R"({"type": "TestPalete", "name": "P"})")},
         "assets/a.json",
         "/type",
         "unknown data asset type \"TestPalete\" (did you mean \"TestPalette\"?)"},
        {"ComponentTypeAsAsset",
         {Asset(R"({"type": "TestKinds", "name": "K"})")},
         "assets/a.json",
         "/type",
         "\"TestKinds\" is a component type, not a data asset"},
        {"AbstractAssetType",
         {Asset(R"({"type": "TestAbstractAsset", "name": "X"})")},
         "assets/a.json",
         "/type",
         "cannot be created"},
        {"AssetWithoutName",
         {Asset(R"({"type": "TestPalette"})")},
         "assets/a.json",
         "/",
         "missing \"name\""},
        {"AssetNameEmpty",
         {Asset(R"({"type": "TestPalette", "name": ""})")},
         "assets/a.json",
         "/name",
         "the asset name is empty"},
        {"AssetNameNotString",
         {Asset(R"({"type": "TestPalette", "name": 5})")},
         "assets/a.json",
         "/name",
         "expected an asset name, got an integer"},
        {"DuplicateAssetAcrossFiles",
         {Asset(R"({"type": "TestPalette", "name": "P"})"),
          Asset(R"({"type": "TestSettings", "name": "P"})", "sub/b")},
         "assets/sub/b.json",
         "/name",
         "duplicate asset name \"P\" (first in "},
        {"DuplicateAssetInList",
         {Asset(
             R"({"assets": [{"type": "TestPalette", "name": "P"}, {"type": "TestPalette", "name": "P"}]})")},
         "assets/a.json",
         "/assets/1/name",
         "duplicate asset name \"P\""},
        {"UnknownAssetField",
         {Asset(R"({"type": "TestPalette", "name": "P", "wieght": 1})")},
         "assets/a.json",
         "/wieght",
         "unknown field \"wieght\" of TestPalette (did you mean \"weight\"?)"},
        {"AssetFieldWrongType",
         {Asset(R"({"type": "TestPalette", "name": "P", "colour": "red"})")},
         "assets/a.json",
         "/colour",
         "expected an array of 4 numbers, got a string"},
        {"DanglingAssetReference",
         {Asset(R"({"type": "TestPalette", "name": "P", "next": "Nope"})")},
         "assets/a.json",
         "/next",
         "dangling reference: no data asset \"Nope\""},
        {"AssetReferenceWrongType",
         {Asset(
             R"({"assets": [{"type": "TestPalette", "name": "P", "next": "S1"}, {"type": "TestSettings", "name": "S1"}]})")},
         "assets/a.json",
         "/assets/0/next",
         "data asset \"S1\" is not a TestPalette"},
        {"AssetFileWithoutType",
         {Asset(R"({"foo": 1})")},
         "assets/a.json",
         "/",
         "expected a data asset"},
        {"AssetListNotArray",
         {Asset(R"({"assets": 3})")},
         "assets/a.json",
         "/assets",
         "expected an array of data assets"},
        {"AssetListEntryNotObject",
         {Asset(R"({"assets": [3]})")},
         "assets/a.json",
         "/assets/0",
         "expected a data asset"},
        {"AssetListExtraKey",
         {Asset(R"({"assets": [], "x": 1})")},
         "assets/a.json",
         "/x",
         "unknown key \"x\""},
        {"AssetInListWithoutType",
         {Asset(R"({"assets": [{"name": "P"}]})")},
         "assets/a.json",
         "/assets/0",
         "missing \"type\""},
    };
}

// The size test comes first because the subtraction is unsigned: for a shorter s it would wrap
// round to a huge position and compare would throw. Matching the end lets a row name its file
// without knowing the temporary folder in front of it.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Gives one indented line per error, for the failure message of a row whose error was not found.
// An empty list gives an empty string.
std::string Describe(const std::vector<ContentError>& list) {
    std::string s;
    for (auto& e : list)
        s += "  " + e.ToString() + "\n";
    return s;
}

// Holds no state: the test body makes its own folder, registry and library, so no row can see what
// another one loaded.
class ContentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Runs one row in two stages. Load and CheckAll must first produce the wanted error and log it;
// then, if the error lies in a scene or a template, building scene S directly must fail as well
// and hand over nothing.
TEST_P(ContentErrorTest, NamesFilePathAndProblem) {
    const ErrorCase& c = GetParam();
    // Declared before the library, so it is destroyed after it and the folder outlives its reader.
    TempContent content;
    bool hasManifest = false;
    bool hasScene = false;
    for (auto& [path, text] : c.files) {
        content.Write(path, text);
        // Once set, the flag stays set whatever files follow. The path is compared as plain text,
        // so a row must spell it exactly "manifest.json" to replace the default.
        hasManifest = hasManifest || path == "manifest.json";
        hasScene = hasScene || path == "scenes/S.json";
    }
    // Without a manifest, Load would report that file as missing, and each row would carry an
    // error of its own making besides the one it is about.
    if (!hasManifest)
        content.Write("manifest.json", R"({"scenes": ["S"]})");
    // The default manifest names S, and a listed scene without a file is an error in itself, as
    // the SceneWithoutFile row shows. The empty scene keeps manifest and asset rows free of it.
    if (!hasScene)
        content.Write("scenes/S.json", R"({"objects": []})");

    // Made before the library does any work, so that the lines logged by both Load and CheckAll
    // are captured for the check further down.
    LogCapture log;
    AssetRegistry assets;
    ContentLibrary library(content.Dir());
    std::vector<ContentError> errors;
    // The results are stored rather than joined in one expression: with && on the calls, a failed
    // Load would skip CheckAll, and errors that only the second call finds would be lost. Both
    // write to the same list, so a row need not say which call reports its error.
    const bool loaded = library.Load(assets, errors);
    const bool checked = library.CheckAll(errors);
    // One refusal is enough. An error inside a scene leaves Load successful and makes CheckAll
    // fail, while a missing manifest already fails Load.
    EXPECT_FALSE(loaded && checked);

    // All four conditions are tested on the same error. File and message match in part, because
    // the folder in front and the rest of the wording are not the row's concern; path and line
    // must be exact.
    auto match = std::find_if(errors.begin(), errors.end(), [&](const ContentError& e) {
        return EndsWith(e.file, c.file) && e.path == c.path &&
               e.message.find(c.fragment) != std::string::npos && e.line == c.line;
    });
    // This must be an ASSERT: the next check dereferences match, which would be the end iterator
    // if nothing was found. The message shows the wanted error in the same shape as the lines of
    // the list below it, leaving out the line number when it is 0.
    ASSERT_NE(match, errors.end())
        << "expected " << c.file << (c.line ? ":" : "") << (c.line ? std::to_string(c.line) : "")
        << ": " << c.path << ": ..." << c.fragment << "...\ngot:\n"
        << Describe(errors);
    // Reporting through the list is not enough: the same text, as ToString() gives it, must have
    // gone to the log at error level.
    EXPECT_TRUE(log.Contains(match->ToString(), LogLevel::Error));

    // A scene with an error in it, or in a template it places, is refused whole.
    const std::string_view file = c.file;
    // Tests where the error is expected, not which files the row wrote. Each row that expects an
    // error in a template also has S place that template, directly or through another one, so S
    // must fail. Manifest and asset rows are left out, since S is sound there and would build.
    if (file.starts_with("scenes/") || file.starts_with("templates/")) {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::vector<ContentError> again;
        // Builds by path, so it does not depend on the manifest. The fresh list proves that the
        // refusal is reported again on a second attempt, when CheckAll has already met the same
        // problem, and the empty roots prove that no half-built scene is handed over.
        EXPECT_FALSE(library.BuildSceneFile(library.ScenePath("S"), roots, again));
        EXPECT_TRUE(roots.empty());
        EXPECT_FALSE(again.empty());
    }
}

// The function turns a row's name into the last part of the test name, as in
// Content/ContentErrorTest.NamesFilePathAndProblem/MissingName, so a single row can be run with a
// filter. Without it the rows would be numbered, and adding one would shift the others.
INSTANTIATE_TEST_SUITE_P(Content, ContentErrorTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             return std::string(info.param.name);
                         });

// With no manifest there is nothing to go on: Load must fail with exactly one error and leave a
// library with no scenes, rather than throw.
TEST(ContentErrors, MissingManifestIsReported) {
    TempContent content;
    AssetRegistry assets;
    ContentLibrary library(content.Dir());
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.Load(assets, errors));
    // An ASSERT, because the lines after it index errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(EndsWith(errors[0].file, "manifest.json"));
    EXPECT_EQ(errors[0].message, "no such file");
    EXPECT_EQ(library.SceneCount(), 0);
}

// Load is not called here, so the library knows no scenes, yet each request must be answered with
// a refusal. Template reports through the list and the log; Build takes no list, so the log is its
// only way to say why it failed.
TEST(ContentErrors, MissingTemplateAndSceneIndexAreRefused) {
    TempContent content;
    content.Write("manifest.json", R"({"scenes": []})");
    ContentLibrary library(content.Dir());
    std::vector<ContentError> errors;
    LogCapture log;
    // A missing template yields a null pointer and one error that names the file it would have
    // been read from.
    EXPECT_EQ(library.Template("Nope", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(EndsWith(errors[0].file, "templates/Nope.json"));
    // Seen from the templates folder this name leads to manifest.json, which exists. It must be
    // refused all the same, and the error is added to the one already in the list.
    EXPECT_EQ(library.Template("../manifest", errors), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    std::vector<std::unique_ptr<GameObject>> roots;
    // With no scene loaded, index 0 is already past the end, so both sides of the range are
    // covered: one too high and one negative.
    EXPECT_FALSE(library.Build(0, roots));
    EXPECT_FALSE(library.Build(-1, roots));
    EXPECT_TRUE(roots.empty());
    // Two refused templates and two refused builds, one line for each. A refusal logged twice, or
    // not at all, changes the count.
    EXPECT_EQ(log.Lines().size(), 4u);
}

// An exception from below the readers refuses the file it came from, names it, and leaves
// the library fit for the next read: the template it broke off is not left half-read.
TEST(ContentErrors, AnExceptionWhileReadingRefusesTheFileAndTheLibraryReadsOn) {
    // S places Bad, whose component type throws when it is made. Good places Bad too, so asking
    // for Good later makes the library read Bad a second time after the first attempt was broken
    // off.
    TempContent content;
    content.Write("manifest.json", R"({"scenes": ["S"]})");
    content.Write("scenes/S.json", R"({"objects": [{"template": "Bad"}]})");
    content.Write("templates/Bad.json",
                  R"({"name": "Bad", "components": [{"type": "TestThrows"}]})");
    content.Write("templates/Good.json", R"({"name": "Good", "children": [{"template": "Bad"}]})");
    LogCapture log;
    AssetRegistry assets;
    ContentLibrary library(content.Dir());
    std::vector<ContentError> errors;
    // Load passes because the throwing component is not made yet at this stage; the exception
    // comes up when the scene is built.
    ASSERT_TRUE(library.Load(assets, errors));

    std::vector<std::unique_ptr<GameObject>> roots;
    EXPECT_FALSE(library.BuildSceneFile(library.ScenePath("S"), roots, errors));
    // The exception passes through the reading of Bad and is caught for the file the caller asked
    // for. This leaves one error, and it names S.json, not Bad.json.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(EndsWith(errors[0].file, "scenes/S.json")) << errors[0].ToString();
    EXPECT_EQ(errors[0].message, "internal error: TestThrows cannot be made");
    EXPECT_TRUE(roots.empty());

    // Bad is not taken for a template still being read (which would be a "cycle").
    errors.clear();
    // If the broken-off read had left Bad marked as in progress, this second visit would look like
    // a template that places itself.
    EXPECT_EQ(library.Template("Good", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    for (const ContentError& e : errors)
        EXPECT_EQ(e.message.find("cycle"), std::string::npos) << e.ToString();
    // Only the last error is checked for its file: it has to name Good, the template asked for,
    // with the text of the exception behind it.
    EXPECT_TRUE(EndsWith(errors.back().file, "templates/Good.json")) << errors.back().ToString();
    EXPECT_EQ(errors.back().message, "internal error: TestThrows cannot be made");
}

TEST(ContentErrors, ErrorLineFormat) {
    // A line of 0 leaves the number out, so the file is followed directly by ": " and the path.
    // The extra parentheses round the braces are needed: the preprocessor would otherwise split
    // the macro's arguments at the commas inside them.
    EXPECT_EQ((ContentError{"content/scenes/Game.json", "/objects/1/components/0/frameRate", 0,
                            "expected an integer, got a string"})
                  .ToString(),
              "content/scenes/Game.json: /objects/1/components/0/frameRate: expected an "
              "integer, got a string");
    // With a line, the number follows the file after a colon and no space, the form many editors
    // can jump to.
    EXPECT_EQ((ContentError{"a.json", "/x", 3, "m"}).ToString(), "a.json:3: /x: m");
}

TEST(ContentJson, PositionOfCountsLinesAndColumns) {
    struct Case {
        std::string_view text;
        std::size_t offset;
        int line, column;
    };
    for (const Case& c :
         {Case{"", 0, 1, 1}, Case{"abc", 2, 1, 3}, Case{"a\nbc", 1, 1, 2}, Case{"a\nbc", 2, 2, 1},
          Case{"a\nbc", 3, 2, 2}, Case{"a\n\n", 3, 3, 1}, Case{"ab", 99, 1, 3}}) {
        TextPosition p = PositionOf(c.text, c.offset);
        EXPECT_EQ(p.line, c.line) << c.text << " @" << c.offset;
        EXPECT_EQ(p.column, c.column) << c.text << " @" << c.offset;
    }
}

// The parser would take a NUL byte for the end of the text: what follows must not vanish.
TEST(ContentJson, ANulByteIsAnErrorAtItsPlace) {
    using namespace std::string_literals;
    // The text is a std::string built from literals with the s suffix, which keep their full
    // length. A plain literal turned into a string would stop at the first NUL, and the cases
    // would lose the very byte they are about.
    struct Case {
        std::string text;
        int line, column;
        std::string path;
    };
    for (const Case& c : {Case{"{\"objects\": []}\n\0{\"objects\": 5}"s, 2, 1, "/"},
                          Case{"{\"objects\": [\n  {\"name\": \"A\"}, \0]}"s, 2, 18, "/objects/0"},
                          Case{"{}\0"s, 1, 3, "/"}}) {
        std::vector<ContentError> errors;
        EXPECT_FALSE(ParseContentJson(c.text, "S.json", errors));
        ASSERT_EQ(errors.size(), 1u);
        // The error has a field for the line but none for the column, which is therefore looked
        // for in the message.
        EXPECT_EQ(errors[0].line, c.line) << errors[0].ToString();
        EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find("a NUL byte at column " + std::to_string(c.column)),
                  std::string::npos)
            << errors[0].ToString();
    }
}

// A name of any length is cut in the error line to what a reader can take in, with its
// size; the line still says what is wrong and where.
TEST(ContentErrors, HugeNamesAreCutInTheirMessages) {
    // 8 shifted left by 20 is 8388608 bytes, the size the expected messages quote.
    const std::string huge(8u << 20, 'k');
    // The name is cut to its first kNameShownBytes bytes and an ellipsis marks the cut.
    const std::string shown = std::string(kNameShownBytes, 'k') + "\u2026";
    struct Case {
        const char* name;
        std::string scene;
        std::string path;
        std::string message;
    };
    // The name can reach an error line by two ways. An unknown key is part of the path as well as
    // of the message, and both must be cut; the size is given in the message alone. In the other
    // two cases the name is a value, so the path stays short by itself.
    const Case cases[] = {
        {"unknown key", "{\"objects\": [{\"name\": \"A\", \"" + huge + "\": 1}]}",
         "/objects/0/" + shown, "unknown key \"" + shown + "\" (8388608 bytes)"},
        {"unknown component type",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"" + huge + "\"}]}]}",
         "/objects/0/components/0/type",
         "unknown component type \"" + shown + "\" (8388608 bytes)"},
        {"dangling asset",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"TestKinds\", "
         "\"palette\": \"" +
             huge + "\"}]}]}",
         "/objects/0/components/0/palette",
         "dangling reference: no data asset \"" + shown + "\" (8388608 bytes)"},
    };
    for (const Case& c : cases) {
        TempContent content;
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json", c.scene);
        LogCapture log;
        AssetRegistry assets;
        ContentLibrary library(content.Dir());
        std::vector<ContentError> errors;
        // Load succeeds, since the fault lies inside a scene and is found by CheckAll. The list is
        // thus still empty when CheckAll starts, and the count of one below is its work alone.
        EXPECT_TRUE(library.Load(assets, errors));
        EXPECT_FALSE(library.CheckAll(errors)) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].path, c.path) << c.name;
        EXPECT_EQ(errors[0].message, c.message) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u);
        // Measures the whole logged line, with file, path and message together, so a long name
        // slipping in through any of them is noticed.
        EXPECT_LT(log.Lines()[0].text.size(), 300u) << c.name;
    }
}

// The tilde has to be escaped before the slash, or in one pass. Doing the slash first would turn
// "a/b" into "a~1b" and then into "a~01b". An empty key stays empty, which is where the double
// slash in paths to a root override comes from.
TEST(ContentJson, PointerSegmentsAreEscaped) {
    EXPECT_EQ(JsonPointerSegment("a/b~c"), "a~1b~0c");
    EXPECT_EQ(JsonPointerSegment(""), "");
}

// Opened as binary so that offsets into the string are offsets into the file, with no newline
// translation. A file that cannot be opened gives an empty string, not an error, so callers find
// out by what they do with the text.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every cut of a real scene file is malformed, and each is reported at the line where
// the text stops.
TEST(ContentJson, EveryTruncationIsReportedAtItsLastLine) {
    const std::string text = ReadText(FixtureDir() / "scenes" / "Level.json");
    // The brace that closes the root object. Text cut anywhere up to and including this index
    // lacks that brace and cannot be complete; whatever follows it is blank space that could be
    // cut without harm.
    const std::size_t end = text.find_last_of('}');
    // Also catches a fixture that could not be read, which arrives here as an empty text.
    ASSERT_NE(end, std::string::npos);
    // n is the number of bytes kept, so n == end keeps everything except the closing brace and is
    // the last broken cut. For "{}" end is 1, and the cuts tried are "" and "{".
    for (std::size_t n = 0; n <= end; ++n) {
        std::vector<ContentError> errors;
        // Declared outside the macro, which wraps its statement in a block of its own; the result
        // is needed after it. The text passed in is a view that ends in the middle of a longer
        // string, so the parser must respect the length given.
        std::optional<Json> j;
        ASSERT_NO_THROW(
            j = ParseContentJson(std::string_view(text).substr(0, n), "Level.json", errors));
        ASSERT_FALSE(j.has_value()) << n;
        ASSERT_EQ(errors.size(), 1u) << n;
        // The position is taken in the full text, at the first byte that was cut away. For a cut
        // just after a newline this is the start of the next line, so that line is the one
        // expected.
        EXPECT_EQ(errors[0].line, PositionOf(text, n).line) << n << ": " << errors[0].ToString();
        EXPECT_EQ(errors[0].path.front(), '/');
    }
}

// Lists the JSON pointer of each value below the root, a parent before its children. For {"a":
// [1]} it gives "/a" and "/a/0".
void CollectPointers(const Json& j, const std::string& at, std::vector<std::string>& out) {
    // The path is empty only for the root, which is left out: the tests replace values inside the
    // document, not the document itself.
    if (!at.empty())
        out.push_back(at);
    if (j.is_object()) {
        // Iterators are used because the key is needed as well as the value. The key is escaped,
        // since the pointer is parsed again later and a slash in a key would otherwise read as two
        // steps.
        for (auto it = j.begin(); it != j.end(); ++it)
            CollectPointers(it.value(), at + "/" + JsonPointerSegment(it.key()), out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            CollectPointers(j[i], at + "/" + std::to_string(i), out);
    }
}

// One value of each JSON kind, and some chosen to get further than a type check: three numbers fit
// a position, and the last object is a valid looking placement of Guard. Put into Guard's own
// file, that one asks for the template that is being read. The list is built once and shared by
// both tests.
const std::vector<Json>& Replacements() {
    static const std::vector<Json> values = {nullptr,
                                             true,
                                             -1,
                                             2.5,
                                             "x",
                                             Json::array(),
                                             Json::object(),
                                             Json::array({1, 2, 3}),
                                             Json::parse(R"({"name": "Z", "template": "Guard"})")};
    return values;
}

// Whatever value stands anywhere in a scene, the loader answers with a scene or with
// errors, and never throws.
TEST(ContentRobustness, AnyValueAnywhereInASceneIsAnsweredNotThrown) {
    LifeCount lives;
    TempContent content;
    // Works on a copy, because the test adds a scene file to the folder and the fixture must stay
    // as it is.
    std::filesystem::copy(FixtureDir(), content.Dir(), std::filesystem::copy_options::recursive);
    AssetRegistry assets;
    ContentLibrary library(content.Dir());
    std::vector<ContentError> loadErrors;
    // One library answers all the trials that follow, so a refused scene must not spoil the
    // reading of the next.
    ASSERT_TRUE(library.Load(assets, loadErrors));
    const Json original = Json::parse(ReadText(FixtureDir() / "scenes" / "Level.json"));
    std::vector<std::string> pointers;
    CollectPointers(original, "", pointers);
    // Guards against a test that passes because it tried nothing: with an empty or tiny fixture
    // the loops below would hardly run. With nine replacements, more than 50 pointers mean at
    // least 459 trials.
    ASSERT_GT(pointers.size(), 50u);

    int refused = 0;
    int accepted = 0;
    for (const std::string& pointer : pointers) {
        for (const Json& value : Replacements()) {
            // A fresh copy each time, so that a trial differs from the sound scene in one place
            // only and a failure can be traced to the pointer and value printed.
            Json mutated = original;
            // Replaces whatever stands there, including a whole subtree. The pointer was collected
            // from the same document, so the place exists in the copy.
            mutated[Json::json_pointer(pointer)] = value;
            // The file first appears after Load and is overwritten in each trial. BuildSceneFile
            // takes a path, so the scene needs no index.
            content.Write("scenes/M.json", mutated.dump());
            std::vector<std::unique_ptr<GameObject>> roots;
            std::vector<ContentError> errors;
            bool ok = false;
            ASSERT_NO_THROW(ok = library.BuildSceneFile(library.ScenePath("M"), roots, errors))
                << pointer << " = " << value.dump();
            // The answer must be consistent both ways: success comes with no errors, refusal with
            // at least one error and no roots. A refusal without a reason would leave an author
            // with nothing to look for.
            if (ok) {
                ++accepted;
                EXPECT_TRUE(errors.empty());
            } else {
                ++refused;
                ASSERT_FALSE(errors.empty()) << pointer << " = " << value.dump();
                EXPECT_TRUE(roots.empty());
                for (auto& e : errors)
                    EXPECT_EQ(e.path.front(), '/') << e.ToString();
            }
        }
    }
    // Both answers occur: a null reference or a different label is fine, a string for
    // a list is not.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    // The accepted scenes were built and then dropped at the end of their trial. Building alone
    // must not awaken any object, whatever the file held.
    EXPECT_EQ(lives.Awakened(), 0);
}

// The same for a template: each broken copy of Guard is refused by a fresh library.
TEST(ContentRobustness, AnyValueAnywhereInATemplateIsAnsweredNotThrown) {
    TempContent content;
    std::filesystem::copy(FixtureDir(), content.Dir(), std::filesystem::copy_options::recursive);
    const Json original = Json::parse(ReadText(FixtureDir() / "templates" / "Guard.json"));
    std::vector<std::string> pointers;
    CollectPointers(original, "", pointers);
    for (const std::string& pointer : pointers) {
        for (const Json& value : Replacements()) {
            Json mutated = original;
            mutated[Json::json_pointer(pointer)] = value;
            // Overwrites the copy in the temporary folder; the sound text is kept in original,
            // read from the fixture.
            content.Write("templates/Guard.json", mutated.dump());
            // A new registry and library for each trial, so that the Guard.json just written is
            // the one read. A library kept from the trial before could answer with the template it
            // already had.
            AssetRegistry assets;
            ContentLibrary library(content.Dir());
            std::vector<ContentError> errors;
            // The result is ignored, because this test is about what Template answers. Errors from
            // here share the list, which is why the check below looks at the last entry.
            library.Load(assets, errors);
            const GameObject* prototype = nullptr;
            // The pointer is declared outside the macro's block so that it can be examined
            // afterwards. Null means refused.
            ASSERT_NO_THROW(prototype = library.Template("Guard", errors));
            // A template that is still accepted needs no further check, since many replacements
            // leave it valid. A refused one must give a reason, and the last error must name
            // Guard's own file.
            if (!prototype) {
                ASSERT_FALSE(errors.empty()) << pointer << " = " << value.dump();
                EXPECT_TRUE(EndsWith(errors.back().file, "Guard.json")) << errors.back().ToString();
            }
        }
    }
}

}  // namespace
