#pragma once
// Delivers touches, keys and custom events.
//
// Touch order: fixed-priority listeners below 0 (lowest first), then listeners bound to
// nodes, front-most first by the drawing order of their nodes, then fixed priorities above
// 0. A bound listener whose node is hidden (itself or an ancestor), off stage or destroyed
// gets nothing. Callbacks run over a snapshot, so a handler may add or remove listeners,
// or remove its own node, safely.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"
#include "engine/event/KeyFocus.h"

namespace engine {

class Node;

// The buttons the keyboard presses: Esc (the back key, a pad's B) presses the front-most
// Back button, as a phone's back button closes the screen on top; Enter (a pad's A) presses
// the focused button, which starts on the screen's Main one (KeyFocus); the arrows move it.
enum class KeyButton { Back, Main };

// One line per screen: marks a node (a menu item, or a sprite with its own touch listener).
// A main button also takes the focus first (KeyFocus).
void markBackButton(Node* node);
void markMainButton(Node* node);
// A button the focus goes to that is not a menu item (menu items need no mark); `box`, in
// the node's space, is the part that looks like the button when the picture holds more.
void markFocusButton(Node* node, const Rect& box = {});
// An overlay that takes every touch: while it is the front-most, the focus stays inside it.
void markFocusScope(Node* node);

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(const EventListenerPtr& listener, Node* node);
    // priority must not be 0.
    void addEventListenerWithFixedPriority(const EventListenerPtr& listener, int priority);
    std::shared_ptr<EventListenerCustom> addCustomEventListener(const std::string& eventName,
                                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(const EventListenerPtr& listener);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);
    size_t getListenerCount() const;
    bool hasEventListenerForTarget(const Node* node) const;

    // The whole dispatcher (touches are ignored during scene transitions).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from the backend or the headless driver, in design coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    void cancelAllTouches();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    size_t activeTouchCount() const { return touches_.size(); }

    // A key press reaches a marked button as a tap at its centre, through the touch path
    // a finger takes: whatever would take that finger (an overlay, a saving indicator)
    // takes the key too.
    void setKeyButton(Node* node, KeyButton role);
    // The front-most marked button on stage and visible, by drawing order; null if none.
    Node* frontKeyButton(KeyButton role) const;
    // Taps it; false when there is none.
    bool pressKeyButton(KeyButton role);
    // A tap at the centre of `box` (the node's space; empty: the whole node) through the
    // touch path, on the finger `id`.
    void tapNode(Node* node, int id, const Rect& box = {});

    // Arrows move it, Enter (a pad's A) presses it; a finger or mouse press hides its ring.
    KeyFocus& getKeyFocus() { return focus_; }

private:
    struct Tracked {
        std::shared_ptr<Touch> touch;
        std::vector<std::weak_ptr<EventListenerTouchOneByOne>> claimants;  // in dispatch order
    };
    void add(const EventListenerPtr& l);
    void sweep();
    bool deliverable(const EventListener& l, bool requireVisible) const;
    std::vector<std::shared_ptr<EventListenerTouchOneByOne>> touchOrder() const;
    void endTouch(int id, Vec2 location, EventTouch::EventCode code);

    struct Marked {
        NodeHandle node;
        KeyButton role;
    };
    bool isMarked(const Node* node, KeyButton role) const;
    void pressFocus();

    std::vector<Marked> keyButtons_;
    KeyFocus focus_;
    int inKey_ = 0;  // inside a key's dispatch: the touches it makes are no finger's
    std::vector<EventListenerPtr> listeners_;
    std::map<int, Tracked> touches_;
    uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
