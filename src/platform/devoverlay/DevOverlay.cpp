/*
 * Draws a Dear ImGui window over the game with frame timings, the live object tree and sections
 * supplied from outside. BeginFrame settles visibility and starts ImGui at the first showing;
 * TakeEvent feeds it input, RecordFrame stores timings, and Draw builds and renders the window.
 * Until Start succeeds there is no ImGui context, so TakeEvent and Draw test _imgui first. Field
 * edits made in the tree go straight to the live component, and a refusal is kept in _editError
 * for display.
 */
#include "platform/devoverlay/DevOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>

#include "platform/devoverlay/ComponentFields.h"
#include "platform/devoverlay/ObjectTree.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderStats.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeInfo.h"

namespace Platform {

namespace {

// The time section values are reused before they are read again; at 60 frames a second that is
// about 30 frames.
constexpr unsigned long long kSectionRefreshMs = 500;

// Indexed by FrameHistory::Series, so the order must follow that enum.
const char* kSeriesNames[FrameHistory::kSeriesCount] = {"logic", "physics", "render"};

// ImGui's plot callback gets one untyped pointer, so the history and the chosen series travel
// together behind it.
struct PlotSource {
    const FrameHistory* history;
    FrameHistory::Series series;
};

float PlotValue(void* data, int i) {
    const auto* source = static_cast<const PlotSource*>(data);
    return source->history->At(source->series, static_cast<std::size_t>(i));
}

std::string Short(const Json& value) {
    // The replace handler matters: by default dump throws on text that is not valid UTF-8.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kMax = 160;
    if (text.size() > kMax)
        text = text.substr(0, kMax) + "...";
    return text;
}

// Recurses through objects and arrays, and calls TreePop only for a node that is open. The label
// goes through "%s", so a percent sign in a key is printed and not taken as a format.
void DrawJson(const char* label, const Json& value) {
    if (value.is_object() || value.is_array()) {
        if (ImGui::TreeNode(label, "%s (%zu)", label, value.size())) {
            std::size_t index = 0;
            for (auto it = value.begin(); it != value.end(); ++it, ++index) {
                const std::string key = value.is_object() ? it.key() : std::to_string(index);
                ImGui::PushID(static_cast<int>(index));
                DrawJson(key.c_str(), *it);
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
        return;
    }
    ImGui::BulletText("%s: %s", label, Short(value).c_str());
}

// One field's editor; true with the new value in `edited` when the user changed it.
bool DrawField(const FieldValue& entry, Json& edited) {
    const char* name = entry.field->name.c_str();
    switch (entry.kind) {
        case FieldKind::Bool: {
            bool v = entry.value.get<bool>();
            if (!ImGui::Checkbox(name, &v))
                return false;
            edited = v;
            return true;
        }
        case FieldKind::Integer: {
            const long long wide = entry.value.get<long long>();
            // DragInt edits an int, so a wider value is pinned to that range first: 3000000000
            // shows as 2147483647. It is handed back only when the user changes it.
            int v = static_cast<int>(std::clamp<long long>(wide, INT32_MIN, INT32_MAX));
            if (!ImGui::DragInt(name, &v))
                return false;
            edited = v;
            return true;
        }
        case FieldKind::Number: {
            float v = entry.value.get<float>();
            // The drag speed follows the size of the value: 200 moves by 2 per pixel, while 0
            // still moves by 0.01 and so can leave zero. Equal bounds mean no limits to ImGui.
            const float speed = std::max(0.01f, std::abs(v) * 0.01f);
            if (!ImGui::DragFloat(name, &v, speed, 0.0f, 0.0f, "%.4g"))
                return false;
            edited = v;
            return true;
        }
        case FieldKind::Numbers:
        case FieldKind::Colour: {
            float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // KindOfField gives these two kinds only to arrays of two to four numbers, so n fits
            // the four places of v.
            const int n = static_cast<int>(entry.value.size());
            for (int i = 0; i < n; ++i)
                v[i] = entry.value[static_cast<std::size_t>(i)].get<float>();
            bool changed = false;
            if (entry.kind == FieldKind::Colour)
                changed = n == 4 ? ImGui::ColorEdit4(name, v, ImGuiColorEditFlags_Float)
                                 : ImGui::ColorEdit3(name, v, ImGuiColorEditFlags_Float);
            else
                changed = ImGui::DragScalarN(name, ImGuiDataType_Float, v, n, 0.01f);
            if (!changed)
                return false;
            edited = Json::array();
            for (int i = 0; i < n; ++i)
                edited.push_back(v[i]);
            return true;
        }
        case FieldKind::ReadOnly:
            ImGui::TextDisabled("%s: %s", name, Short(entry.value).c_str());
            return false;
    }
    return false;
}

void DrawComponent(const ComponentNode& node, std::string& editError) {
    // The pointer keeps the IDs of two components on one object apart, since both draw a node
    // called "component".
    ImGui::PushID(node.component);
    // Components in a colour of their own, so they stand apart from the child objects.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.8f, 1.0f, 1.0f));
    const bool open = ImGui::TreeNode("component", "%s", node.typeName.c_str());
    ImGui::PopStyleColor();
    if (open) {
        if (!node.type) {
            ImGui::TextDisabled("not a registered type: no fields to show");
        } else if (node.type->fields.empty()) {
            ImGui::TextDisabled("no fields");
        } else {
            // Values are read afresh each frame while the node is open, so after a refused edit
            // the next frame shows what the component kept.
            for (const FieldValue& entry : ReadComponentFields(*node.component, *node.type)) {
                ImGui::PushID(entry.field);
                Json edited;
                if (DrawField(entry, edited)) {
                    std::string error;
                    if (EditComponentField(*node.component, *node.type, *entry.field, edited,
                                           error))
                        editError.clear();
                    else
                        editError = error;
                }
                ImGui::PopID();
            }
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

// The node's ID is the fixed "object" under the object's pointer, so a new name or active state
// does not close an open node.
void DrawObject(const ObjectNode& node, std::string& editError) {
    ImGui::PushID(node.object);
    const bool open =
        ImGui::TreeNode("object", "%s%s", node.name.c_str(), node.activeSelf ? "" : " (inactive)");
    if (open) {
        for (const ComponentNode& c : node.components)
            DrawComponent(c, editError);
        for (const ObjectNode& child : node.children)
            DrawObject(child, editError);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace

DevOverlay::DevOverlay(SDL_Window* window, void* glContext, bool gles)
    : _window(window), _glContext(glContext), _gles(gles) {}

// _imgui stays set only when both back ends started, so both can be shut down here, and the
// context goes last because they use it. The renderer back end deletes GL objects, so the GL
// context must still exist.
DevOverlay::~DevOverlay() {
    if (!_imgui)
        return;
    ImGui::SetCurrentContext(_imgui);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_imgui);
}

// Called each frame the overlay is visible. A running context returns true at once, and one
// failure is final for this object.
bool DevOverlay::Start() {
    if (_imgui)
        return true;
    if (_failed)
        return false;
    IMGUI_CHECKVERSION();
    _imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the overlay is written to disk: no imgui.ini beside the game.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    const bool sdl = ImGui_ImplSDL2_InitForOpenGL(_window, _glContext);
    // OpenGL is tried only after SDL succeeded, so a false gl covers both failures, and sdl tells
    // which one it was. The GLSL version has to suit the kind of context the window was given.
    const bool gl = sdl && ImGui_ImplOpenGL3_Init(_gles ? "#version 300 es" : "#version 330 core");
    if (!gl) {
        Log::Error("The developer overlay cannot start: Dear ImGui's {} back end failed",
                   sdl ? "OpenGL" : "SDL");
        if (sdl)
            ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(_imgui);
        _imgui = nullptr;
        _failed = true;
        return false;
    }
    return true;
}

void DevOverlay::BeginFrame(const Input& input) {
    const bool allowed = debugControl && debugControl();
    const bool wasVisible = _toggle.Visible();
    _toggle.Update(allowed && !_failed, input.GetKeyDown("F1"));
    // Start can fail after the toggle has turned visible, so permission is withdrawn in the same
    // frame. The log below then compares the final state with the one before the key press.
    if (_toggle.Visible() && !Start())
        _toggle.Update(false, false);
    if (_toggle.Visible() != wasVisible)
        Log::Info("Developer overlay {}", _toggle.Visible() ? "shown" : "hidden");
}

bool DevOverlay::TakeEvent(const SDL_Event& event) {
    if (!_toggle.Visible() || !_imgui)
        return false;
    ImGui::SetCurrentContext(_imgui);
    // ImGui gets the event before the decision is made. The capture flags read below were worked
    // out in its latest NewFrame.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    return OverlayTakesEvent(event, true, {io.WantCaptureMouse, io.WantCaptureKeyboard});
}

// Records whether or not the overlay is visible, so the plots already have a past when it is
// opened.
void DevOverlay::RecordFrame(double logicMs, double physicsMs, double renderMs,
                             const RenderStats& stats) {
    _history.Add(logicMs, physicsMs, renderMs);
    _drawCalls = stats.drawCalls;
    _triangles = stats.triangles;
    _objectsDrawn = stats.objectsDrawn;
    _objectsCulled = stats.objectsCulled;
}

void DevOverlay::DrawFrameTimes() {
    if (!ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    const int count = static_cast<int>(_history.Count());
    // One scale serves the three plots, so their heights can be compared. Maxima of 0.4, 2.5 and 6
    // ms give 6; the floor of 1 ms keeps tiny times from filling a plot.
    float scale = 1.0f;
    for (int s = 0; s < FrameHistory::kSeriesCount; ++s)
        scale = std::max(scale, _history.Max(static_cast<FrameHistory::Series>(s)));
    for (int s = 0; s < FrameHistory::kSeriesCount; ++s) {
        const auto series = static_cast<FrameHistory::Series>(s);
        PlotSource source{&_history, series};
        char overlay[64];
        std::snprintf(overlay, sizeof overlay, "%s %.2f ms (max %.2f)", kSeriesNames[s],
                      _history.Latest(series), _history.Max(series));
        ImGui::PlotLines(kSeriesNames[s], &PlotValue, &source, count, 0, overlay, 0.0f, scale,
                         ImVec2(0.0f, 40.0f));
    }
    ImGui::Text("draw calls %d, triangles %lld", _drawCalls, _triangles);
    ImGui::Text("mesh renderers drawn %d, culled %d", _objectsDrawn, _objectsCulled);
}

void DevOverlay::DrawObjects(SceneManager& scenes) {
    if (!ImGui::CollapsingHeader("Objects"))
        return;
    if (!_editError.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", _editError.c_str());
    // The tree is built only while the header is open, and anew each frame, so its object pointers
    // are not carried over to a later frame.
    for (const SceneNode& scene : BuildObjectTree(scenes)) {
        ImGui::PushID(scene.name.c_str());
        if (ImGui::TreeNode("scene", "%s%s", scene.name.c_str(),
                            scene.persistent ? " (kept across loads)" : "")) {
            for (const ObjectNode& root : scene.roots)
                DrawObject(root, _editError);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

void DevOverlay::DrawSections() {
    const unsigned long long now = SDL_GetTicks64();
    // The size test also keeps the index into _sectionValues in range below when sections has
    // grown or shrunk since the last read.
    if (_sectionValues.size() != sections.size() || now - _sectionsReadAt >= kSectionRefreshMs) {
        _sectionValues.clear();
        for (const OverlaySection& section : sections)
            _sectionValues.push_back(section.read ? section.read() : Json());
        _sectionsReadAt = now;
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::CollapsingHeader(sections[i].title.c_str())) {
            const Json& value = _sectionValues[i];
            // Members are listed right under the header; passing the whole value to DrawJson would
            // put one more node in between.
            if (value.is_object() || value.is_array()) {
                std::size_t index = 0;
                for (auto it = value.begin(); it != value.end(); ++it, ++index) {
                    const std::string key = value.is_object() ? it.key() : std::to_string(index);
                    ImGui::PushID(static_cast<int>(index));
                    DrawJson(key.c_str(), *it);
                    ImGui::PopID();
                }
            } else {
                ImGui::TextUnformatted(Short(value).c_str());
            }
        }
        ImGui::PopID();
    }
}

void DevOverlay::Draw(SceneManager& scenes, glm::ivec2 pixelSize) {
    if (!_toggle.Visible() || !_imgui || pixelSize.x <= 0 || pixelSize.y <= 0)
        return;
    ImGui::SetCurrentContext(_imgui);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    // A display of 1280 by 720 gives 896 by 432, and one 400 wide gets 320 instead of 280. With no
    // ini file this applies once per ImGui context, and later resizing by the user holds.
    ImGui::SetNextWindowSize(ImVec2(std::max(320.0f, display.x * 0.7f), display.y * 0.6f),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Developer overlay (F1)")) {
        DrawFrameTimes();
        DrawObjects(scenes);
        DrawSections();
    }
    // ImGui needs End even when Begin returned false, as it does for a collapsed window.
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Platform
