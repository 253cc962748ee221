#pragma once
// A graphics backend without pixels: textures have the real size of their image (read from
// the PNG header), text sizes are estimated from the characters. Used by tests, the
// headless driver and as the director's default.
#include <memory>
#include <string>

#include "engine/headless/RecordingRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullTexture : public Texture {
public:
    NullTexture(int w, int h) : w_(w), h_(h) {}
    int getPixelsWide() const override { return w_; }
    int getPixelsHigh() const override { return h_; }

private:
    int w_, h_;
};

class NullGraphicsBackend : public GraphicsBackend {
public:
    NullGraphicsBackend();
    TexturePtr loadTexture(const std::string& fullPath) override;  // null when not a readable PNG
    TextImage renderText(const TextRequest& request) override;
    Renderer* renderer() override { return &recorder_; }
    bool captureFrame(const std::string& fullPath) override;  // writes a blank PNG of the frame size
    RecordingRenderer& recorder() { return recorder_; }
    int textRenderCount() const { return textRenders_; }

    // Reads width and height from a PNG file's header.
    static bool readPngSize(const std::string& fullPath, int& width, int& height);
    // The size the estimate gives (the same as renderText).
    static Size estimateTextSize(const TextRequest& request);

private:
    RecordingRenderer recorder_;
    int textRenders_ = 0;
};

}  // namespace engine
