#pragma once
// UiBatcher: turns the enabled canvases into one UiMesh a frame, in the toolkit's drawing
// order (world-space panels first, as they sit in the world under the screen; then the
// screen-space canvases back to front; inside a canvas parents before children, earlier
// siblings before later ones, an object's graphics in the order they were enabled).
// Triangles share draws while they sample the same sprite page, so a menu of plain
// rectangles, sprites and text usually costs one draw call.
//
// Images: Simple (optionally keeping the sprite's aspect), Filled (Horizontal, Vertical,
// Radial360, as Image::FillCovers decides) and Sliced. Text: the lines Text::PlaceLines
// lays out, each glyph rasterised at the pixel size it covers on screen and, on
// unturned screen-space labels, placed on whole pixels, so text is crisp at any window
// size. Colours are the graphic's colour times its tint, alpha times the canvas groups'.

#include <glm/glm.hpp>

#include "platform/render/UiMesh.h"

namespace Platform {

class Canvas;
class FontAtlas;
class GameObject;
class Image;
class RectTransform;
class SpriteAtlas;
class Text;
class UiSystem;

struct UiView {
    glm::vec2 windowSize{720.0f, 1280.0f};  // what the canvases measure in
    glm::vec2 pixelSize{720.0f, 1280.0f};   // the drawable surface
    glm::mat4 worldToClip{1.0f};            // the camera's, for world-space panels
    bool hasCamera = false;                 // none: world-space panels are not drawn
};

class UiBatcher {
public:
    UiBatcher(SpriteAtlas& sprites, FontAtlas& glyphs) : _sprites(sprites), _glyphs(glyphs) {}

    void Build(UiSystem& ui, const UiView& view, UiMesh& out);

private:
    struct Element {
        glm::mat4 matrix;  // rectangle units to output space
        glm::vec2 size;
        glm::vec2 pivot;
        float alpha;
    };

    void BuildOnce(UiSystem& ui, const UiView& view);
    void DrawCanvas(const Canvas& canvas, bool world);
    void DrawTree(const GameObject& object, const RectTransform& rect, const Element& e);
    void DrawImage(const Image& image, const Element& e);
    void DrawText(const Text& text, const Element& e);

    // Appends vertices and indices to the current draw (starting a new one when the
    // space or the sprite page changes; page -1: any page, as glyphs are).
    std::uint32_t Begin(int page);
    void Quad(const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
              const glm::vec4& color, int page);
    // Pixels per rectangle unit where `m` puts the rectangle's origin (screen space:
    // the matrix's scale; world space: through the camera).
    float PixelsPerUnit(const glm::mat4& m) const;

    SpriteAtlas& _sprites;
    FontAtlas& _glyphs;
    UiMesh* _out = nullptr;
    const UiView* _view = nullptr;
    bool _world = false;
};

}  // namespace Platform
