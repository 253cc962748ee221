#pragma once
// The scene-graph node. A parent owns its children (unique_ptr); removing a child only
// detaches it, and the director destroys it after the current frame. Actions, timers and
// listeners of a node die with it.
//
// Coordinates: design points, origin lower left, y up. A node's position is where its
// anchor point sits in its parent (unless it ignores the anchor for positioning, as layers
// and scenes do: then the position is its lower-left corner). Rotation is in degrees,
// clockwise.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/NodeHandle.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

// What a node's draw() needs: the renderer, its world transform and its displayed colour.
struct RenderState {
    Renderer* renderer = nullptr;
    AffineTransform world;   // node space -> design space
    Color3B color;           // displayed colour (cascaded when enabled)
    uint8_t opacity = 255;   // displayed opacity, already multiplied by `alpha`
    float alpha = 1.0f;      // whole-scene multiplier (cross-fades)
    // What this node's children inherit (its displayed values when it cascades, else white/255).
    uint8_t cascadeOpacity = 255;
    Color3B cascadeColor;
};

class Node {
public:
    static constexpr int INVALID_TAG = -1;

    static std::unique_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual bool init() { return true; }

    // --- tree ---------------------------------------------------------------------------
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder = 0, int tag = INVALID_TAG) {
        static_assert(std::is_base_of_v<Node, T>, "children are nodes");
        T* raw = child.get();
        addChildInternal(std::unique_ptr<Node>(std::move(child)), localZOrder, tag, nullptr);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, const std::string& name) {
        static_assert(std::is_base_of_v<Node, T>, "children are nodes");
        T* raw = child.get();
        addChildInternal(std::unique_ptr<Node>(std::move(child)), localZOrder, INVALID_TAG, &name);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, const char* name) {
        return addChild(std::move(child), localZOrder, std::string(name));
    }

    // Detach at once (no longer drawn, touched or stepped); destroyed after the frame.
    void removeFromParent();
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeChildByName(const std::string& name);
    void removeAllChildren();
    // Detach and hand ownership back (re-parenting). The node leaves the stage.
    std::unique_ptr<Node> releaseChild(Node* child);

    Node* getParent() const { return parent_; }
    // A snapshot in the order the children were added (safe to iterate while changing the tree).
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;  // direct children only
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Depth-first search of the whole subtree; "A/B" walks names level by level.
    Node* findDescendant(const std::string& nameOrPath) const;
    Scene* getScene() const;  // the scene at the root of this node's tree, or null

    // --- identity -----------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    NodeHandle getHandle() const { return handle_; }

    // --- geometry -----------------------------------------------------------------------
    void setPosition(float x, float y);
    void setPosition(Vec2 p) { setPosition(p.x, p.y); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setNormalizedPosition(Vec2 p);  // fraction of the parent's content size

    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        const Size& s = getContentSize();
        return {anchor_.x * s.width, anchor_.y * s.height};
    }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    // Virtual so labels can lay out their text first.
    virtual const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // the x scale (equal to y unless set apart)
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // node space -> parent space
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle (0,0,w,h) in the parent's space, axis-aligned.
    Rect getBoundingBox() const;

    // --- look ---------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    // Children are drawn by local z order, then in the order they were added.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;  // with the cascade from the ancestors
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- actions ------------------------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- timers (they run only while the node is on stage) ------------------------------
    // interval 0: every frame. repeat: extra runs after the first (REPEAT_FOREVER for ever).
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- stage --------------------------------------------------------------------------
    // On stage: part of the running scene (or of a scene in a transition).
    bool isRunning() const { return running_; }
    // Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();

    // --- drawing ------------------------------------------------------------------------
    // Walks the subtree in drawing order. Kinds override draw(); clipping nodes override visit().
    virtual void visit(const RenderState& parentState, bool parentTransformChanged);
    virtual void draw(const RenderState& state) {}
    // Order of the last visit, larger drawn later (front-most); used by the touch dispatch.
    uint64_t getLastVisitOrder() const { return visitOrder_; }

    // --- internals shared by the engine -------------------------------------------------
    // Children in drawing order (z, then arrival). The vector is rebuilt lazily.
    const std::vector<Node*>& sortedChildren() const;
    // Computes the state this node draws with, from its parent's.
    RenderState childState(const RenderState& parentState, bool parentTransformChanged, bool& changed);

protected:
    // The single place children are attached; containers (scroll views) redirect it.
    virtual Node* addChildInternal(std::unique_ptr<Node> child, int localZOrder, int tag, const std::string* name);
    void visitChildren(const RenderState& state, bool transformChanged);
    // A visit whose drawing is cut to the content rectangle (scroll and paged views): the
    // node, then every child. Without a renderer it is a plain visit.
    void visitClippedToContent(const RenderState& parentState, bool parentTransformChanged);
    void markTransformDirty();

private:
    friend class Director;
    void detachChild(size_t index, bool toGraveyard);
    void setRunningRecursive(bool running);
    static void enterTree(Node* n);
    static void exitTree(Node* n);

    NodeHandle handle_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    mutable std::vector<Node*> sorted_;
    mutable bool sortDirty_ = true;
    uint64_t arrival_ = 0;
    mutable uint64_t visitOrder_ = 0;

    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    mutable AffineTransform local_;
    mutable bool localDirty_ = true;
    bool worldDirty_ = true;
    AffineTransform world_;

    bool visible_ = true;
    int localZOrder_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool updateScheduled_ = false;
    bool normalized_ = false;
    Vec2 normalizedPosition_;

    friend uint64_t assignTouchOrder(Node* root);
    static void assignOrder(Node* n, uint64_t& counter);
};

// Numbers the visible nodes of a tree in drawing order (getLastVisitOrder); returns the count.
uint64_t assignTouchOrder(Node* root);

}  // namespace engine
