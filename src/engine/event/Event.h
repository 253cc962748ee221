/*
 * Carries the details of a touch, key or custom event to listeners. The dispatcher builds the
 * event, sets the current target before each call and reads the stop flag after it, which is how a
 * handler ends delivery.
 */
#pragma once
// Events handed to listeners.
#include <string>
#include <vector>

#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // Listeners after this one do not get the event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    // Nothing clears this flag, so a stopped event cannot be reused for another dispatch.
    bool stopped_ = false;
    // Not owned, and changed from listener to listener when one event serves several.
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(EventCode c) : Event(Type::TOUCH), code_(c) {}
    EventCode getEventCode() const { return code_; }

private:
    EventCode code_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode k, bool pressed) : Event(Type::KEYBOARD), key_(k), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    // Borrowed from the sender: the event neither copies nor frees it, so its type and lifetime
    // are for sender and listener to agree on.
    void* userData_ = nullptr;
};

}  // namespace engine
