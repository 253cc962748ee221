/*
 * Keeps the scene tree and turns it into drawing: a node owns its children, caches its transform,
 * and passes colour, opacity and world matrix down to them. Geometry setters mark the cached
 * matrices stale; the local one is rebuilt when next read, the world one during the walk that
 * visit makes from parent to child. Attaching a child to a running node sends it the enter
 * callbacks, and detaching a running child sends the exit ones before the parent link is cut.
 * Actions, timers and listeners live in the director's managers, so the destructor has to clear
 * them there.
 */
#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/node/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Timer key kept for scheduleUpdate; unscheduleUpdate removes by this key alone, so other timers
// of a node must not use it.
const std::string kUpdateKey = "__update";
// Multiplies two fractions of 255, rounding to nearest: 255 leaves the other value unchanged, and
// 128 with 128 gives (16384 + 127) / 255 = 64. The product is computed as int, so it does not
// overflow 8 bits.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
Color3B mulColor(Color3B a, Color3B b) { return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)}; }
}  // namespace

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

Node::Node() : handle_(NodeRegistry::acquire(this)) {}

Node::~Node() {
    Director* d = Director::getInstance();
    // The managers were given a raw pointer to this node, so their entries must go before the
    // object does.
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    // Children go first, while their parent pointer is still good.
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
    NodeRegistry::release(handle_);
}

// --- tree -------------------------------------------------------------------------------

Node* Node::addChildInternal(std::unique_ptr<Node> child, int localZOrder, int tag, const std::string* name) {
    if (!child) {
        log("addChild: null child ignored");
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZOrder_ = localZOrder;
    // INVALID_TAG and a null name mean "not given", so a tag or name set on the child beforehand
    // survives.
    if (tag != INVALID_TAG) raw->tag_ = tag;
    if (name) raw->name_ = *name;
    // Ties in z order are broken by this number, so a re-parented child needs a new one to sort by
    // when it joined its new siblings.
    raw->arrival_ = Director::getInstance()->nextArrival();
    // world_ may still hold a matrix computed under a former parent.
    raw->worldDirty_ = true;
    // The fraction could not be resolved without a parent, or was resolved against a different
    // one.
    if (raw->normalized_) raw->setNormalizedPosition(raw->normalizedPosition_);
    children_.push_back(std::move(child));
    sortDirty_ = true;
    // Comes last, so the callbacks see the child fully linked. If this node is not running yet,
    // the child enters later through this node's onEnter.
    if (running_) enterTree(raw);
    return raw;
}

void Node::enterTree(Node* n) {
    n->onEnter();
    n->onEnterTransitionDidFinish();
}

void Node::exitTree(Node* n) {
    n->onExitTransitionDidStart();
    n->onExit();
}

// Takes the child out of children_ before its exit callbacks run, so a callback that changes the
// list cannot make index stale or detach the same child again. The parent link is cut only
// afterwards, so those callbacks can still reach the parent and the scene. With toGraveyard the
// director takes ownership; otherwise the caller must already hold it.
void Node::detachChild(size_t index, bool toGraveyard) {
    std::unique_ptr<Node> child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<long>(index));
    sortDirty_ = true;
    Node* raw = child.get();
    if (raw->running_) exitTree(raw);
    raw->parent_ = nullptr;
    if (toGraveyard) Director::getInstance()->deferDestroy(std::move(child));
    else child.release();  // the caller took ownership through releaseChild
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, true);
            return;
        }
    }
}

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) removeChild(c);
}

void Node::removeChildByName(const std::string& name) {
    if (Node* c = getChildByName(name)) removeChild(c);
}

// Works from the back, so no elements need shifting, and tests the list anew each time, so
// children added by an exit callback are removed too.
void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1, true);
}

std::unique_ptr<Node> Node::releaseChild(Node* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            std::unique_ptr<Node> owned(children_[i].release());
            // Two unique_ptrs hold the node from here until detachChild gives up its own with
            // release(). That is why toGraveyard must be false here: passing true would have the
            // node destroyed twice.
            children_[i].reset(owned.get());  // detachChild moves it out again
            detachChild(i, false);
            return owned;
        }
    }
    return nullptr;
}

std::vector<Node*> Node::getChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

namespace {
// Tests all direct children before descending, so a direct child "B" beats a "B" inside an earlier
// sibling. After that, each child's subtree is searched completely before the next one's.
Node* depthFirst(const Node* from, const std::string& name) {
    for (Node* c : from->getChildren()) {
        if (c->getName() == name) return c;
    }
    for (Node* c : from->getChildren()) {
        if (Node* f = depthFirst(c, name)) return f;
    }
    return nullptr;
}
}  // namespace

// Each segment is searched in the whole subtree of the previous match, so "A/B" also finds a B
// several levels below A. Empty segments are skipped: "A//B" and "A/B" give the same result, and
// an empty path gives null because cur never leaves this node. The search does not back up to try
// another A if the first has no B.
Node* Node::findDescendant(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!seg.empty()) cur = depthFirst(cur, seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur == this ? nullptr : const_cast<Node*>(cur);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- geometry ---------------------------------------------------------------------------

void Node::markTransformDirty() {
    // The two flags are cleared in different places: this one by getNodeToParentTransform,
    // worldDirty_ by childState.
    localDirty_ = true;
    worldDirty_ = true;  // stays set even if someone reads the local transform before the frame
}

void Node::setPosition(float x, float y) {
    if (position_.x == x && position_.y == y) return;
    position_ = {x, y};
    // An absolute position ends normalized mode, so a later attach does not overwrite it.
    normalized_ = false;
    markTransformDirty();
}

// Without a parent only the fraction is stored, and addChildInternal calls this again on
// attaching. With p (0.5, 0.25) in a 400 by 200 parent, position_ becomes (200, 50).
void Node::setNormalizedPosition(Vec2 p) {
    normalized_ = true;
    normalizedPosition_ = p;
    if (parent_) {
        const Size& s = parent_->getContentSize();
        position_ = {p.x * s.width, p.y * s.height};
        markTransformDirty();
    }
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchor_) return;
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    if (sx == scaleX_) return;
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    if (sy == scaleY_) return;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float deg) {
    if (deg == rotation_) return;
    rotation_ = deg;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    // The anchor may depend on a label laying out its text, which can dirty us again.
    Vec2 ap = getAnchorPointInPoints();
    if (!localDirty_) return local_;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // With y up a positive angle turns anticlockwise, hence the minus. At 90 degrees c is
        // about 0 and s is -1, so the node's x axis points down in the parent.
        float rad = -rotation_ * 3.14159265358979323846f / 180.0f;  // clockwise
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Vec2 base = ignoreAnchor_ ? position_ + ap : position_;
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // The translation is chosen so that the anchor lands on base whatever the scale and rotation.
    // A 100 by 50 node at (200, 100) with a centre anchor that is ignored for positioning has base
    // (250, 125): at scale 1 the origin is (200, 100), at scale 2 it is (150, 75), and the centre
    // has not moved.
    t.tx = base.x - (t.a * ap.x + t.c * ap.y);
    t.ty = base.y - (t.b * ap.x + t.d * ap.y);
    local_ = t;
    localDirty_ = false;
    return local_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Multiplies the local matrices up to the root instead of using world_, which is refreshed
    // only in childState and may be behind. The parent goes on the left so the child's matrix
    // applies first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 w) const { return getWorldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(Vec2 p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpaceAR(Vec2 w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
Vec2 Node::convertTouchToNodeSpace(const Touch* t) const { return convertToNodeSpace(t->getLocation()); }

Rect Node::getBoundingBox() const {
    const Size& s = getContentSize();
    return applyToRect(getNodeToParentTransform(), Rect(0, 0, s.width, s.height));
}

// --- look -------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (parent_) parent_->sortDirty_ = true;
}

uint8_t Node::getDisplayedOpacity() const {
    // Climbs only while the parent cascades. The rule matches childState, but the scene-wide alpha
    // is left out.
    if (parent_ && parent_->cascadeOpacity_) return mul8(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) return mulColor(color_, parent_->getDisplayedColor());
    return color_;
}

// --- actions and timers -----------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    return Director::getInstance()->getActionManager()->addAction(std::move(action), this);
}
void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::getInstance()->getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsByTag(this, tag);
}

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, REPEAT_FOREVER, 0.0f, key);
}
void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->scheduleForNode(std::move(cb), this, interval, repeat, delay, key);
}
void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
    // Repeat 0 means no extra run after the first, so the callback runs once, after the delay.
    schedule(std::move(cb), 0.0f, 0, delay, key);
}
void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // The update timer went with the others; if the flag stayed set, the next scheduleUpdate would
    // return without starting it.
    updateScheduled_ = false;
}
void Node::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}
void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    unschedule(kUpdateKey);
}

// --- stage ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop, so a child added by a callback enters at once through addChildInternal.
    // The running_ test then keeps it from entering twice, and the parent test skips a child
    // removed meanwhile.
    running_ = true;
    for (Node* c : getChildren())
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (Node* c : getChildren())
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (Node* c : getChildren())
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit callbacks is not entered.
    running_ = false;
    for (Node* c : getChildren())
        if (c->parent_ == this && c->running_) c->onExit();
}

// --- drawing ----------------------------------------------------------------------------

const std::vector<Node*>& Node::sortedChildren() const {
    // sorted_ holds raw pointers and keeps a detached child until this rebuild, so changes to the
    // list or to z must set sortDirty_. Children with z 0, -1, 0 in order of arrival sort as
    // second, first, third.
    if (sortDirty_ || sorted_.size() != children_.size()) {
        sorted_.clear();
        for (auto& c : children_) sorted_.push_back(c.get());
        std::stable_sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
            if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
            return a->arrival_ < b->arrival_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

RenderState Node::childState(const RenderState& parent, bool parentChanged, bool& changed) {
    // Must be read before getNodeToParentTransform clears localDirty_. The result is handed to the
    // children, since their world matrices depend on this one.
    changed = parentChanged || localDirty_ || worldDirty_;
    if (changed) {
        world_ = parent.world * getNodeToParentTransform();
        worldDirty_ = false;
    }
    RenderState st;
    st.renderer = parent.renderer;
    st.world = world_;
    st.alpha = parent.alpha;
    uint8_t displayed = mul8(opacity_, parent.cascadeOpacity);
    Color3B color = mulColor(color_, parent.cascadeColor);
    st.color = color;
    // alpha is passed on separately, so it goes into opacity but not into cascadeOpacity;
    // otherwise it would be applied again at each level. Displayed 200 at alpha 0.5 draws with
    // 100, while cascading children still inherit 200.
    st.opacity = parent.alpha >= 1.0f ? displayed : static_cast<uint8_t>(displayed * parent.alpha + 0.5f);
    st.cascadeOpacity = cascadeOpacity_ ? displayed : 255;
    st.cascadeColor = cascadeColor_ ? color : Color3B::WHITE;
    return st;
}

void Node::visit(const RenderState& parentState, bool parentChanged) {
    if (!visible_) return;
    bool changed;
    RenderState st = childState(parentState, parentChanged, changed);
    const auto& kids = sortedChildren();
    size_t i = 0;
    // Children with negative z are drawn before the node itself and so appear behind it; the
    // second loop continues from the same index.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) kids[i]->visit(st, changed);
    draw(st);
    for (; i < kids.size(); ++i) kids[i]->visit(st, changed);
}

void Node::visitChildren(const RenderState& st, bool changed) {
    for (Node* c : sortedChildren()) c->visit(st, changed);
}

void Node::visitClippedToContent(const RenderState& parentState, bool parentChanged) {
    if (!isVisible()) return;
    // The clip calls need a renderer; the plain visit still updates the transforms.
    if (!parentState.renderer) {
        Node::visit(parentState, parentChanged);
        return;
    }
    bool changed;
    RenderState st = childState(parentState, parentChanged, changed);
    const Size& s = getContentSize();
    // The corners go round the rectangle in world space, so the clip follows the node's rotation
    // and scale.
    parentState.renderer->pushClip({st.world.apply({0, 0}), st.world.apply({s.width, 0}),
                                    st.world.apply({s.width, s.height}), st.world.apply({0, s.height})});
    // Unlike in visit, the node draws before all its children, even those with negative z.
    draw(st);
    visitChildren(st, changed);
    parentState.renderer->popClip();
}

// Must walk in the same order as visit, or touches would go to a node other than the one seen in
// front. A hidden node is skipped with its subtree, and their old numbers stay.
void Node::assignOrder(Node* n, uint64_t& counter) {
    if (!n->visible_) return;
    const auto& kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) assignOrder(kids[i], counter);
    // Incremented first, so numbering starts at 1 and the final counter equals the number of nodes
    // numbered; a null root gives 0.
    n->visitOrder_ = ++counter;
    for (; i < kids.size(); ++i) assignOrder(kids[i], counter);
}

uint64_t assignTouchOrder(Node* root) {
    uint64_t counter = 0;
    if (root) Node::assignOrder(root, counter);
    return counter;
}

}  // namespace engine
