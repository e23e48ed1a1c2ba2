#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What a graphic knows while it builds its quads: how many screen pixels one of its units covers, and
// a steadier figure for pictures drawn at a size (texts, icons): while an element's own scale animates,
// that one moves in quarter steps, so an animation draws a few pictures rather than one per frame.
struct MeshContext {
    float pixelScale = 1;
    float picturePixelScale = 1;
    Rect rect;  // the element's rectangle in its own space, as the drawing pass found it
};

// The picture scale for an exact pixel scale of which `ownScale` comes from the elements' own scales
// (the rest from the canvas).
float PicturePixelScale(float pixelScale, float ownScale);

// Quads in the element's own space, with the texture they draw from.
struct Mesh {
    std::shared_ptr<const Texture> texture;
    std::vector<Vertex> vertices;  // positions in local units; colours before group alpha
    void AddQuad(Rect position, Rect uv, Color color);
};

// The base of everything drawn: a colour (with alpha), a ray-cast target flag and the mesh it builds.
// The input system finds graphics by raycastTarget and their screen rectangle.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void color(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool v) { raycastTarget_ = v; }

    // The element's rectangle on the screen, in pixels (origin lower left).
    Rect screenRect() const;
    RectTransform* rectTransform() const;

    virtual void PopulateMesh(Mesh& mesh, const MeshContext& context) = 0;
    // Where in the element's own space the mesh will lie, when the graphic can tell without building it
    // (none: it cannot), so that graphics a mask hides entirely are not built at all.
    virtual std::optional<Rect> MeshBounds(const MeshContext&) { return std::nullopt; }
    // Textures whose pixels change without the graphic being told (video frames) report a revision.
    virtual std::uint64_t contentRevision() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;

    // Pixels per unit at which this graphic was last drawn (1 before the first frame).
    float lastPixelScale() const { return lastPixelScale_; }
    void lastPixelScale(float s) { lastPixelScale_ = s; }

protected:
    void SetVerticesDirty();
    void SetLayoutDirty();

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    float lastPixelScale_ = 1;
};

}  // namespace engine
