/*
 * Draws tinted 2D triangles with one shader program and one pair of buffers that is refilled for
 * each batch. beginFrame sets the scale from design points to pixels, drawTriangles clips and
 * converts meshes into verts_ and indices_, and flush sends them to GL when the texture or blend
 * changes, the batch is full or the frame ends. Images and labels become WebTexture objects that
 * own their GL names. If the shaders fail, program_ stays 0 and the drawing methods send nothing
 * to GL.
 */
#include "engine/web/WebGraphics.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/web/WebText.h"

extern "C" char* palmora_web_renderer_name();  // library_web.js; malloc'd, or null

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::web {

namespace {

// Takes canvas pixels with y down and maps them to GL's clip space with y up. With uSize 768 x
// 1024, (0, 0) becomes (-1, 1), the top left, and (768, 1024) becomes (1, -1). The three locations
// must match the attribute numbers set in the WebGraphics constructor, and #version has to stay on
// the very first line of the string.
const char* kVertexShader = R"(#version 300 es
uniform vec2 uSize;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

// The colour is multiplied by alpha after the tint, so the vertex's own alpha counts too: a white
// texel with a tint alpha of 0.5 leaves as 0.5 in all four channels when uPremul is set.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform bool uPremul;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (uPremul) c.rgb *= c.a;
    fragColor = c;
}
)";

GLenum toGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::ZERO: return GL_ZERO;
        case BlendFactor::ONE: return GL_ONE;
        case BlendFactor::SRC_ALPHA: return GL_SRC_ALPHA;
        case BlendFactor::ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DST_COLOR: return GL_DST_COLOR;
        case BlendFactor::ONE_MINUS_DST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value outside the enumerators; it also gives the function a result on
    // every path.
    return GL_ONE;
}

// Our textures keep straight alpha; factors that take the source colour as it is want it
// premultiplied (otherwise transparent texels would add their colour).
bool wantsPremultiplied(BlendFunc b) { return b.src == BlendFactor::ONE || b.src == BlendFactor::ONE_MINUS_DST_COLOR; }

// Returns 0 after logging the driver's message, and the constructor takes that as the sign to give
// up.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::log("WebGL shader does not compile: %s", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Leaves the new texture bound, which is harmless to a gathered batch because flush binds its own
// texture before drawing.
GLuint makeTexture(const unsigned char* rgba, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // There are no mipmaps, and GL's default minifying filter needs them: without this line the
    // texture would count as incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the linear filter from mixing in texels of the opposite edge at the border of
    // a sprite.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Rounds a 0..255 channel to the nearest byte and clamps it: 254.6 gives 255, 300 gives 255 and -3
// gives 0.
uint8_t c8(float c) { return static_cast<uint8_t>(std::clamp(std::lround(c), 0L, 255L)); }

}  // namespace

// Deletes in the current GL context, so the last reference has to go while that context still
// exists.
WebTexture::~WebTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

WebGraphics::WebGraphics() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Leaving here or after a failed link keeps program_ at 0, which isReady() reports and the
    // drawing methods test.
    if (!vs || !fs) return;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them now and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        engine::log("WebGL program does not link");
        glDeleteProgram(p);
        return;
    }
    program_ = p;
    uSize_ = glGetUniformLocation(p, "uSize");
    uPremul_ = glGetUniformLocation(p, "uPremul");
    uTex_ = glGetUniformLocation(p, "uTex");

    glGenVertexArrays(1, &vao_);
    // The vertex array remembers the attribute layout and the index buffer, so it must be bound
    // before the lines below. beginFrame then only has to bind it again.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // This binding is not part of the vertex array, but the attribute pointers below read it, and
    // flush uploads into whatever is bound here. Code that binds another array buffer must restore
    // this one.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE turns the bytes into 0..1 for the shader, so 255 arrives as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(offsetof(GlVertex, u)));

    const unsigned char white[4] = {255, 255, 255, 255};
    // Stands in for the texture of untextured triangles: the sampled white leaves the vertex
    // colour unchanged, so one shader serves both cases.
    white_ = makeTexture(white, 1, 1);
    glUseProgram(program_);
    glUniform1i(uTex_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The browser's real renderer where it tells it (the GL_RENDERER string is masked).
    char* renderer = palmora_web_renderer_name();
    engine::log("renderer: WebGL 2 (%s)", renderer ? renderer : reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::free(renderer);
}

WebGraphics::~WebGraphics() {
    labels_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

TexturePtr WebGraphics::loadTexture(const std::string& fullPath) {
    int w = 0, h = 0, n = 0;
    // Checked before decoding, so an image over the limit is refused before its pixels take up
    // memory.
    if (!engine::imageFitsLimit(fullPath)) return nullptr;
    // The 4 asks for RGBA whatever the file holds, which is the layout makeTexture expects; n only
    // receives the file's own channel count.
    unsigned char* pixels = stbi_load(fullPath.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        engine::log("image '%s' cannot be read: %s", fullPath.c_str(), stbi_failure_reason());
        return nullptr;
    }
    GLuint t = makeTexture(pixels, w, h);
    stbi_image_free(pixels);
    auto tex = std::make_shared<WebTexture>(t, w, h);
    tex->setPath(fullPath);
    return tex;
}

TextImage WebGraphics::renderText(const TextRequest& req) {
    // The scale follows sy_, which beginFrame sets, and is part of the key, so a label asked for
    // at another scale is not answered with a texture of the old one.
    const float scale = LabelCache::labelScale(sy_);
    const std::string key = LabelCache::keyFor(req, scale);
    TextImage image;
    if (labels_.find(key, &image)) return image;
    RenderedText r = renderTextInBrowser(req, scale);
    image.size = r.size;
    // A text without pixels keeps a null texture but still has its size, and is cached like the
    // others.
    if (!r.rgba.empty())
        image.texture = std::make_shared<WebTexture>(makeTexture(r.rgba.data(), r.width, r.height), r.width, r.height);
    labels_.insert(key, image);
    return image;
}

void WebGraphics::beginFrame(Size visible, Color4B clear) {
    const float vw = visible.width > 0 ? visible.width : 768, vh = visible.height > 0 ? visible.height : 1024;
    // Pixels per design point: a canvas 1536 wide showing 768 points gives 2. An empty visible
    // size falls back to 768 x 1024, which also avoids dividing by zero.
    sx_ = static_cast<float>(outW_) / vw;
    sy_ = static_cast<float>(outH_) / vh;
    visibleH_ = vh;
    clips_.clear();
    verts_.clear();
    indices_.clear();
    if (!program_) return;
    glViewport(0, 0, outW_, outH_);
    // glUniform writes to the program in use, so this has to come before uSize is set.
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glUniform2f(uSize_, static_cast<float>(outW_), static_cast<float>(outH_));
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Draws the gathered batch with the batch's own state and empties it. Callers changing batchTex_,
// batchBlend_ or batchPremul_ must flush first, or triangles already gathered would be drawn with
// the new state.
void WebGraphics::flush() {
    if (indices_.empty() || !program_) {
        verts_.clear();
        indices_.clear();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, batchTex_ ? batchTex_ : white_);
    if (batchBlend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        // The desktop's standard blend: the frame's alpha gathers as "over".
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(toGl(batchBlend_.src), toGl(batchBlend_.dst));
    }
    glUniform1i(uPremul_, batchPremul_ ? 1 : 0);
    // Both buffers get fresh storage for each batch, so the driver need not wait for an earlier
    // draw still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(GlVertex)), verts_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    // With an index buffer bound, the null pointer means offset 0 in that buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    verts_.clear();
    indices_.clear();
}

// Adds a mesh to the batch, with positions in design points. What cannot be drawn is turned away
// before the batch is touched, so a refused or fully clipped mesh does not cause a flush.
void WebGraphics::drawTriangles(const Texture* texture, const Vertex* v, int vertexCount, const uint16_t* indices,
                                int indexCount, BlendFunc blend) {
    if (!v || vertexCount <= 0 || !program_) return;
    const auto* tex = dynamic_cast<const WebTexture*>(texture);
    if (texture && !tex) return;  // a texture of another backend
    const unsigned glTex = tex ? tex->glId() : 0;
    const bool premul = wantsPremultiplied(blend);

    // The pieces to add: the mesh as it is, or the triangles left after the clip.
    const bool clipped = !clips_.empty();
    if (clipped) {
        // Only the top region is needed, since pushClip has already cut it with the ones below.
        const ClipRegion& region = clips_.back();
        if (region.empty()) return;
        clipOut_.clear();
        clipMesh(v, vertexCount, indices, indexCount, region, clipOut_);
        if (clipOut_.empty()) return;
    } else if (indices && indexCount > 0) {
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount) return;  // a broken mesh draws nothing
    }
    const size_t adding = clipped ? clipOut_.size() : static_cast<size_t>(vertexCount);
    // Indices are 16 bits wide, so the vertices of a batch are limited: with 65000 waiting, a mesh
    // of 600 flushes first and starts a new batch.
    if (glTex != batchTex_ || !(blend == batchBlend_) || premul != batchPremul_ || verts_.size() + adding > 65535) {
        flush();
        batchTex_ = glTex;
        batchBlend_ = blend;
        batchPremul_ = premul;
    }
    const float ox = frameOffset_.x, oy = frameOffset_.y;
    // Must be read after the possible flush, which resets the count to 0.
    const auto base = static_cast<uint16_t>(verts_.size());
    auto emit = [&](float x, float y, float r, float g, float b, float a, float u, float w) {
        // Flips y and scales: with visibleH_ 1024, sy_ 2 and no offset, y = 1000 lands on pixel
        // row 48. The offset is added after clipping, so clipped edges move along with the frame.
        verts_.push_back({(x + ox) * sx_, (visibleH_ - (y + oy)) * sy_, c8(r), c8(g), c8(b), c8(a), u, w});
    };
    if (clipped) {
        for (const ClipVertex& c : clipOut_) emit(c.x, c.y, c.r, c.g, c.b, c.a, c.u, c.v);
        // The clipper's output is a plain list of triangles, three vertices each, so the indices
        // simply count up.
        for (size_t i = 0; i < clipOut_.size(); ++i) indices_.push_back(static_cast<uint16_t>(base + i));
        return;
    }
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& s = v[i];
        emit(s.pos.x, s.pos.y, s.color.r, s.color.g, s.color.b, s.color.a, s.uv.x, s.uv.y);
    }
    if (indices && indexCount > 0) {
        // The mesh's own indices start at 0 and are shifted to its place in the batch: with base
        // 40, index 2 becomes 42.
        for (int i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    } else {
        // Without indices each three vertices form a triangle, and a rest of one or two is left
        // out: 7 vertices give two triangles.
        for (int i = 0; i + 2 < vertexCount; i += 3)
            for (int k = 0; k < 3; ++k) indices_.push_back(static_cast<uint16_t>(base + i + k));
    }
}

// Nested clips can only shrink the visible area. Triangles already gathered were cut when they
// were added, so no flush is needed here or in popClip.
void WebGraphics::pushClip(const std::vector<Vec2>& polygon) {
    ClipRegion region = makeClipRegion(polygon);
    if (!clips_.empty()) region = intersectRegions(clips_.back(), region);
    clips_.push_back(std::move(region));
}

void WebGraphics::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Sends the last batch, which no later change of state would push out, and drops clips left
// without a matching popClip.
void WebGraphics::endFrame() {
    flush();
    clips_.clear();
}

// Reads the canvas's drawing buffer, so it belongs after endFrame and before control returns to
// the browser, which may discard the contents once the frame is shown.
bool WebGraphics::captureFrame(const std::string& path) {
    if (!program_ || outW_ <= 0 || outH_ <= 0) return false;
    // Widening the first factor makes the whole product size_t, so a large canvas does not
    // overflow int.
    std::vector<unsigned char> pixels(static_cast<size_t>(outW_) * outH_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, outW_, outH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);  // GL reads bottom-up
    const bool ok = stbi_write_png(path.c_str(), outW_, outH_, 4, pixels.data(), outW_ * 4) != 0;
    if (!ok) engine::log("screenshot '%s' cannot be written", path.c_str());
    return ok;
}

}  // namespace engine::web
