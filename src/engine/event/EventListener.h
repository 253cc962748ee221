#pragma once
// Listeners. They are shared: the dispatcher keeps one reference, the owner may keep
// another. A listener bound to a node holds the node's weak handle and goes when the node
// is destroyed.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/NodeHandle.h"
#include "engine/event/Event.h"

namespace engine {

class EventListener {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    virtual ~EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    Type getType() const { return type_; }
    // A disabled listener gets nothing until enabled again.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    virtual bool checkAvailable() const { return true; }
    virtual std::shared_ptr<EventListener> clone() const = 0;

    // Set by the dispatcher.
    bool isRegistered() const { return registered_; }
    NodeHandle getNodeHandle() const { return node_; }
    Node* getAssociatedNode() const;  // null when unbound or destroyed
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    bool paused_ = false;  // pauseEventListenersForTarget
    NodeHandle node_;
    const void* nodeKey_ = nullptr;
    int fixedPriority_ = 0;  // 0: ordered by the scene graph
    uint64_t order_ = 0;     // registration order, for ties
};
using EventListenerPtr = std::shared_ptr<EventListener>;

// One touch at a time per claim: onTouchBegan returns true to claim the touch, and only the
// claimant gets its moves and its end. A swallowing claimant hides the touch from the
// listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    std::shared_ptr<EventListener> clone() const override;

protected:
    // Copies the handlers and the swallow flag into `to` (for subclasses' clone()).
    void copyTouchStateTo(EventListenerTouchOneByOne& to) const;

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    std::shared_ptr<EventListener> clone() const override;
};

class EventListenerCustom : public EventListener {
public:
    static std::shared_ptr<EventListenerCustom> create(const std::string& eventName,
                                                       std::function<void(EventCustom*)> callback);
    EventListenerCustom(std::string name, std::function<void(EventCustom*)> cb)
        : EventListener(Type::CUSTOM), name_(std::move(name)), callback_(std::move(cb)) {}
    const std::string& getEventName() const { return name_; }
    void invoke(EventCustom* e) const {
        if (callback_) callback_(e);
    }
    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    std::shared_ptr<EventListener> clone() const override;

private:
    std::string name_;
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
