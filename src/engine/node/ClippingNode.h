#pragma once
// Draws its children only inside a stencil polygon. The stencil is either a polygon in the
// clipping node's space or a DrawNode whose filled polygons (in its own space, under the
// clipping node) are used; the stencil itself is never drawn.
#include <memory>
#include <vector>

#include "engine/node/DrawNode.h"
#include "engine/node/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static std::unique_ptr<ClippingNode> create();
    static std::unique_ptr<ClippingNode> create(std::unique_ptr<Node> stencil);
    ClippingNode();
    ~ClippingNode() override;

    void setStencil(std::unique_ptr<Node> stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setStencilPolygon(std::vector<Vec2> polygon);  // node space
    // Inverted stencils are not supported by the renderer: logged once, drawn unclipped.
    void setInverted(bool inverted);
    bool isInverted() const { return inverted_; }
    // Kept for callers; a polygon stencil has no alpha to test.
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    // The stencil polygons in design space as the next frame would push them.
    std::vector<std::vector<Vec2>> getWorldStencilPolygons() const;

    void visit(const RenderState& parentState, bool parentTransformChanged) override;
    void onEnter() override;
    void onExit() override;

private:
    std::vector<std::vector<Vec2>> stencilPolygonsIn(const AffineTransform& world) const;
    std::unique_ptr<Node> stencil_;
    std::vector<Vec2> polygon_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
