/*
 * Clips its children to a stencil polygon by bracketing their visit with pushClip and popClip. The
 * stencil node is held apart from the child list, so its enter and exit calls are forwarded by
 * hand. Each visit rebuilds the polygons from the current world transform, so a moved node or
 * stencil needs no invalidation.
 */
#include "engine/node/ClippingNode.h"

#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<ClippingNode> ClippingNode::create() { return std::make_unique<ClippingNode>(); }

std::unique_ptr<ClippingNode> ClippingNode::create(std::unique_ptr<Node> stencil) {
    auto c = std::make_unique<ClippingNode>();
    c->setStencil(std::move(stencil));
    return c;
}

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(std::unique_ptr<Node> stencil) {
    // The old stencil must exit before the assignment destroys it, and the new one enters only if
    // this node is already running; otherwise onEnter does it later.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::setStencilPolygon(std::vector<Vec2> polygon) { polygon_ = std::move(polygon); }

void ClippingNode::setInverted(bool inverted) {
    if (inverted && !inverted_) log("ClippingNode: inverted stencils are not supported; drawn unclipped");
    inverted_ = inverted;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

std::vector<std::vector<Vec2>> ClippingNode::stencilPolygonsIn(const AffineTransform& world) const {
    std::vector<std::vector<Vec2>> out;
    // The explicit polygon goes in first, and since visit clips to the front entry, it takes
    // precedence over a stencil node. Fewer than three points enclose no area and are ignored.
    if (polygon_.size() >= 3) {
        std::vector<Vec2> p;
        p.reserve(polygon_.size());
        for (Vec2 v : polygon_) p.push_back(world.apply(v));
        out.push_back(std::move(p));
    }
    if (auto* dn = dynamic_cast<const DrawNode*>(stencil_.get())) {
        // The stencil's points pass through its own parent transform first and then through world,
        // as a child's would.
        AffineTransform t = world * dn->getNodeToParentTransform();
        for (const auto& poly : dn->getFilledPolygons()) {
            std::vector<Vec2> p;
            p.reserve(poly.size());
            for (Vec2 v : poly) p.push_back(t.apply(v));
            out.push_back(std::move(p));
        }
    } else if (stencil_) {
        // Any other node clips to its box.
        AffineTransform t = world * stencil_->getNodeToParentTransform();
        const Size& s = stencil_->getContentSize();
        out.push_back({t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})});
    }
    return out;
}

std::vector<std::vector<Vec2>> ClippingNode::getWorldStencilPolygons() const {
    return stencilPolygonsIn(getNodeToWorldTransform());
}

void ClippingNode::visit(const RenderState& parentState, bool parentChanged) {
    if (!isVisible()) return;
    bool changed;
    RenderState st = childState(parentState, parentChanged, changed);
    std::vector<std::vector<Vec2>> polys;
    // An inverted stencil leaves the list empty on purpose, which skips both the clip and the
    // empty-mask return below.
    if (!inverted_) polys = stencilPolygonsIn(st.world);
    // Several stencil shapes would need a union; the renderer intersects, so only the
    // first one clips.
    // An empty mask shows nothing.
    if (!inverted_ && polys.empty()) return;
    bool clip = !polys.empty() && st.renderer;
    if (clip) st.renderer->pushClip(polys.front());
    const auto& kids = sortedChildren();
    size_t i = 0;
    // Children with negative z order go behind the node's own drawing; i carries on into the
    // second loop, so each child is visited once. There must be no return between pushClip and
    // popClip, or the clip would stay in force for later nodes.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) kids[i]->visit(st, changed);
    draw(st);
    for (; i < kids.size(); ++i) kids[i]->visit(st, changed);
    if (clip) st.renderer->popClip();
}

}  // namespace engine
