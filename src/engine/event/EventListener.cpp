/*
 * Creates listeners and clones them. A clone carries over what its class defines, such as
 * handlers, the swallow flag or the event name, while the base state (enabled, paused,
 * registration, bound node, priority) starts at its defaults, so it has to be registered on its
 * own.
 */
#include "engine/event/EventListener.h"

namespace engine {

// Resolves the handle on each call, so no raw node pointer is kept that could outlive the node.
Node* EventListener::getAssociatedNode() const { return NodeRegistry::lookup(node_); }

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return std::make_shared<EventListenerTouchOneByOne>();
}

// A new handler or setting must be added here too, or clones lose it.
void EventListenerTouchOneByOne::copyTouchStateTo(EventListenerTouchOneByOne& to) const {
    to.onTouchBegan = onTouchBegan;
    to.onTouchMoved = onTouchMoved;
    to.onTouchEnded = onTouchEnded;
    to.onTouchCancelled = onTouchCancelled;
    to.swallow_ = swallow_;
}

std::shared_ptr<EventListener> EventListenerTouchOneByOne::clone() const {
    auto l = create();
    copyTouchStateTo(*l);
    return l;
}

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return std::make_shared<EventListenerKeyboard>();
}

std::shared_ptr<EventListener> EventListenerKeyboard::clone() const {
    auto l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

std::shared_ptr<EventListenerCustom> EventListenerCustom::create(const std::string& name,
                                                                 std::function<void(EventCustom*)> cb) {
    return std::make_shared<EventListenerCustom>(name, std::move(cb));
}

std::shared_ptr<EventListener> EventListenerCustom::clone() const { return create(name_, callback_); }

}  // namespace engine
