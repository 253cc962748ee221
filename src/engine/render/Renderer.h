#pragma once
// The drawing contract between the node tree and a backend. Nodes hand the renderer
// triangles already in design coordinates (points, origin lower left, y up); the backend
// maps design space to pixels. The core ships a recording renderer; the SDL backend
// implements the real one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// A texture owned by a backend. The core only reads its size.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    const std::string& getPath() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

private:
    std::string path_;
};
using TexturePtr = std::shared_ptr<Texture>;

// GL-style blend factors; the views name them (clouds: ONE_MINUS_DST_COLOR, ONE).
enum class BlendFactor : uint8_t { ZERO, ONE, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, DST_COLOR, ONE_MINUS_DST_COLOR };
struct BlendFunc {
    BlendFactor src = BlendFactor::SRC_ALPHA;  // textures are straight (not premultiplied) alpha
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    static const BlendFunc ALPHA_NON_PREMULTIPLIED, ADDITIVE;
};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};

struct Vertex {
    Vec2 pos;        // design coordinates
    Color4B color;   // tint and opacity, multiplied with the texel
    Vec2 uv;         // texture coordinates 0..1 (ignored without a texture); (0,0) is the image's top-left
};

// Text rendered by a backend into a texture (labels).
struct TextRequest {
    std::string text;
    std::string fontFile;     // as the game names it ("fonts/Virgo-Regular.ttf")
    float fontSize = 24;      // points of design space
    int hAlign = 0;           // 0 left, 1 centre, 2 right (for multi-line text)
    float lineHeight = 0;     // 0: the font's own
    float maxWidth = 0;       // 0: no wrapping
};
struct TextImage {
    TexturePtr texture;       // white glyphs on transparent; may be null headless
    Size size;                // in design points
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // visibleSize: the design-space area the frame covers (origin at 0,0).
    virtual void beginFrame(Size visibleSize, Color4B clear) = 0;
    // Indexed triangles; texture may be null (solid colour).
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const uint16_t* indices, int indexCount, BlendFunc blend) = 0;
    // Clipping: everything drawn until the matching popClip is cut to the polygon
    // (design coordinates, convex or not). Clips nest by intersection.
    virtual void pushClip(const std::vector<Vec2>& polygon) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

// Loads textures and renders text. The SDL backend implements it; the null one makes
// textures of the image's real size (read from the PNG header) with no pixels.
class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;
    virtual TexturePtr loadTexture(const std::string& fullPath) = 0;  // null when unreadable
    virtual TextImage renderText(const TextRequest& request) = 0;
    virtual Renderer* renderer() = 0;
    // Saves the frame last drawn (after endFrame) as a PNG with alpha at fullPath.
    // Backends that cannot read pixels back report false.
    virtual bool captureFrame(const std::string& fullPath) { return false; }
};

}  // namespace engine
