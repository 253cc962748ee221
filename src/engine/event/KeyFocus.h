#pragma once
// The focus the arrow keys (a pad's d-pad) move between the buttons of the screen on top,
// and Enter (a pad's A) presses with a tap at its centre through the touch path.
//
// The screen on top is the front-most focus scope (an overlay that takes every touch) or,
// with none open, the scene. Its buttons are the enabled menu items inside it and the nodes
// marked as buttons or main buttons, on screen and not inside a scope of their own. The
// focus starts on the screen's main button; a screen seen again gets back the button it
// had. It shows as a ring that the game draws (setRingMaker), added to the focused button
// as a child, from the first key that uses it until the next finger or mouse press.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/NodeHandle.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

enum class FocusMove { Left, Right, Up, Down };

class KeyFocus {
public:
    // The picture drawn over the focused button, round `box` (the button's own space).
    using RingMaker = std::function<std::unique_ptr<Node>(Node* button, const Rect& box)>;
    static constexpr const char* kRingName = "KEY_FOCUS_RING";

    // isMain: the node is marked as a screen's main button (pressed by Enter at first).
    explicit KeyFocus(std::function<bool(const Node*)> isMain);
    ~KeyFocus();

    void setRingMaker(RingMaker maker) { ringMaker_ = std::move(maker); }
    void addScope(Node* node);
    // `box`, in the node's space, is the part that looks like the button (a picture with
    // more around it); empty: the whole node.
    void addButton(Node* node, const Rect& box = {});
    // The part of a button the ring goes round and the arrows measure from.
    Rect boxOf(const Node* button) const;

    // The front-most scope on stage and visible; null when only the scene is open.
    Node* frontScope() const;
    // True when a scope that does not hold `node` is drawn in front of it: a finger on
    // the node would land on that overlay.
    bool isCovered(const Node* node) const;
    // The buttons of the screen on top.
    std::vector<Node*> buttons() const;

    // The focused button of the screen on top (chosen afresh when the screen changed); null
    // when that screen has no buttons.
    Node* current();
    bool isShown() const { return shown_; }
    // Shows the ring on current(); false when there is nothing to focus.
    bool show();
    void hide();
    // Moves to the nearest button that way (shows the ring first when it was hidden, without
    // moving). False when there is no button to go to.
    bool move(FocusMove way);
    // Keeps the ring on the focused button as screens open and close; called every frame
    // while the ring shows.
    void update();

private:
    bool isScope(const Node* n) const;
    bool isButton(const Node* n) const;
    void collect(Node* n, Node* root, std::vector<Node*>& out, const Size& screen) const;
    void focus(Node* n);
    void placeRing();
    void removeRing();
    void tick(bool on);

    std::function<bool(const Node*)> isMain_;
    RingMaker ringMaker_;
    std::vector<NodeHandle> scopes_;
    struct Button {
        NodeHandle node;
        Rect box;
    };
    std::vector<Button> buttons_;
    // The focused button per screen, so a screen closed over another gives it back its focus.
    struct Memory {
        NodeHandle scope;  // empty: the scene
        NodeHandle button;
        bool scene = false;
    };
    std::vector<Memory> remembered_;
    NodeHandle focused_;
    NodeHandle ring_;
    bool shown_ = false;
    bool ticking_ = false;
};

}  // namespace engine
