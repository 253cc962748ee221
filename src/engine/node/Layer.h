#pragma once
// Layers: full-screen containers. Like scenes they are positioned by their lower-left
// corner (they ignore the anchor for positioning) and scale and turn about their centre.
#include <memory>

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Layer : public Node {
public:
    static std::unique_ptr<Layer> create();
    Layer();  // content size = the visible size
};

// A solid rectangle. Its colour's alpha becomes the node's opacity.
class LayerColor : public Layer {
public:
    static std::unique_ptr<LayerColor> create();                     // transparent black, visible size
    static std::unique_ptr<LayerColor> create(const Color4B& color);  // visible size
    static std::unique_ptr<LayerColor> create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize({w, getContentSize().height}); }
    void changeHeight(float h) { setContentSize({getContentSize().width, h}); }
    void changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void draw(const RenderState& state) override;

protected:
    BlendFunc blend_;
};

// A rectangle shaded from a start colour to an end colour along a direction.
// The default direction (0, -1) runs from the top (start) to the bottom (end).
class LayerGradient : public LayerColor {
public:
    static std::unique_ptr<LayerGradient> create();
    static std::unique_ptr<LayerGradient> create(const Color4B& start, const Color4B& end);
    static std::unique_ptr<LayerGradient> create(const Color4B& start, const Color4B& end, Vec2 direction);
    bool initWithColor(const Color4B& start, const Color4B& end, Vec2 direction);

    void setStartColor(const Color3B& c) { start_.r = c.r; start_.g = c.g; start_.b = c.b; }
    void setEndColor(const Color3B& c) { end_.r = c.r; end_.g = c.g; end_.b = c.b; }
    void setStartOpacity(uint8_t a) { start_.a = a; }
    void setEndOpacity(uint8_t a) { end_.a = a; }
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    void setVector(Vec2 v) { direction_ = v; }
    Vec2 getVector() const { return direction_; }
    void draw(const RenderState& state) override;

private:
    Color4B start_{0, 0, 0, 255};
    Color4B end_{0, 0, 0, 255};
    Vec2 direction_{0, -1};
};

}  // namespace engine
