// The motor and the moving platform as content: settings read from a scene, bad values
// are content errors naming the file and the JSON path.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/PhysicsTestSupport.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Both tests reach the components through real scene JSON, so parsing, range checks and error
// paths are covered together.
class MotorContent : public PhysicsScene {
protected:
    // Puts `components`, one or more JSON objects separated by commas, into the component list of
    // a single object A in scene S, then loads and builds that scene. Both steps are handed the
    // same error list. The caller's `roots` outlives the library, the registry and the temporary
    // content, which are gone on return, so the tests afterwards read only values the components
    // hold.
    std::vector<ContentError> Build(const std::string& components,
                                    std::vector<std::unique_ptr<GameObject>>& roots) {
        ContentTest::TempContent content;
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json",
                      R"({"objects": [{"name": "A", "components": [)" + components + "]}]}");
        ContentLibrary library(content.Dir());
        AssetRegistry assets;
        std::vector<ContentError> errors;
        library.Load(assets, errors);
        library.BuildSceneFile(library.ScenePath("S"), roots, errors);
        return errors;
    }
};

TEST_F(MotorContent, SettingsAndPlatformFieldsReadFromAScene) {
    std::vector<std::unique_ptr<GameObject>> roots;
    const auto errors = Build(
        R"({"type": "CharacterMotor", "settings": {"skinWidth": 0.03, "maxStableSlopeAngle": 40,
            "maxSlideIterations": 3, "collidableLayers": [0, 8]}},
           {"type": "MovingPlatform", "axis": [0, 0, 1], "speed": 2.5, "distance": 4,
            "translationSpeedFactor": 0})",
        roots);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    ASSERT_EQ(roots.size(), 1u);
    const auto* motor = roots[0]->GetComponent<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    EXPECT_FLOAT_EQ(motor->settings.skinWidth, 0.03f);
    EXPECT_FLOAT_EQ(motor->settings.maxStableSlopeAngle, 40.0f);
    EXPECT_EQ(motor->settings.maxSlideIterations, 3);
    // Layer numbers become bits of the mask: 0 and 8 give 1 + 256 = 257.
    EXPECT_EQ(motor->settings.collidableLayers.value, 1u | (1u << 8));
    // Left out of the JSON, so it is compared with a freshly made MotorSettings; a changed default
    // does not break the test.
    EXPECT_FLOAT_EQ(motor->settings.maxStepHeight, MotorSettings{}.maxStepHeight) << "default";
    const auto* platform = roots[0]->GetComponent<MovingPlatform>();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->Axis(), glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(platform->Speed(), 2.5f);
    EXPECT_FLOAT_EQ(platform->Distance(), 4.0f);
    EXPECT_FLOAT_EQ(platform->TranslationSpeedFactor(), 0.0f);
}

TEST_F(MotorContent, BadSettingsNameTheFileAndPath) {
    struct Case {
        // The inside of the component's JSON object; the braces are added when the scene is built.
        const char* component;
        const char* path;  // under /objects/0/components/0
        const char* fragment;
    } cases[] = {
        {R"("type": "CharacterMotor", "settings": {"skinWidth": -0.1})", "/settings/skinWidth",
         "must be within 0..1, got -0.1"},
        {R"("type": "CharacterMotor", "settings": {"maxStableSlopeAngle": 120})",
         "/settings/maxStableSlopeAngle", "must be within 0..90"},
        {R"("type": "CharacterMotor", "settings": {"maxSlideIterations": 0})",
         "/settings/maxSlideIterations", "must be within 1..16"},
        {R"("type": "CharacterMotor", "settings": {"stepHeight": 0.3})", "/settings/stepHeight",
         "unknown motor setting \"stepHeight\""},
        {R"("type": "CharacterMotor", "settings": 3)", "/settings",
         "expected an object of motor settings"},
        {R"("type": "MovingPlatform", "distance": -2)", "/distance", "must not be negative"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::vector<std::unique_ptr<GameObject>> roots;
        const auto errors = Build(std::string("{") + c.component + "}", roots);
        const std::string path = std::string("/objects/0/components/0") + c.path;
        // Looks through all errors, not just the first, for one that fits in file, path and
        // message at once. The file is matched by its ending because the content lives in a
        // temporary directory. For the first case the path is
        // /objects/0/components/0/settings/skinWidth.
        auto match = std::find_if(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file.ends_with("scenes/S.json") && e.path == path &&
                   e.message.find(c.fragment) != std::string::npos;
        });
        // Here a failure may well mean an empty list, so the message checks for that before it
        // calls front().
        ASSERT_NE(match, errors.end())
            << c.component << " → "
            << (errors.empty() ? std::string("no error") : errors.front().ToString());
    }
}

}  // namespace
