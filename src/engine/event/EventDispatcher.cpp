/*
 * Routes touches, keys and named events to registered listeners and turns key presses into taps on
 * marked buttons. One list holds the listeners of all types in registration order; each dispatch
 * copies the matching ones and tests every entry again just before its callback, since an earlier
 * callback may have changed things. A touch is offered in front-to-back order when it begins, and
 * its later moves and end go only to the listeners that claimed it then. Key taps run through that
 * same touch path under ids of their own, with a nesting counter telling them from real fingers.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace engine {

namespace {
// Ids for the taps that keys make. They differ from each other because beginning a touch cancels a
// running one with the same id.
constexpr int kBackKeyTouch = -1001, kMainKeyTouch = -1002;
}  // namespace

// The focus asks this predicate which nodes carry the Main mark. It captures this, so the
// dispatcher must stay at one address for its whole life.
EventDispatcher::EventDispatcher() : focus_([this](const Node* n) { return isMarked(n, KeyButton::Main); }) {}
EventDispatcher::~EventDispatcher() = default;

// Starts a registration with clean flags, so a listener that was removed earlier can be registered
// again. The growing order number breaks ties when touches are sorted.
void EventDispatcher::add(const EventListenerPtr& l) {
    l->registered_ = true;
    l->removed_ = false;
    l->paused_ = false;
    l->order_ = nextOrder_++;
    listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const EventListenerPtr& l, Node* node) {
    if (!l || !node) {
        log("addEventListenerWithSceneGraphPriority: %s", l ? "no node" : "no listener");
        return;
    }
    if (l->registered_) {
        log("addEventListenerWithSceneGraphPriority: listener already registered (clone it to reuse)");
        return;
    }
    // The handle answers whether the node still lives; the raw pointer is only compared, never
    // followed, so it may outlive its node.
    l->node_ = node->getHandle();
    l->nodeKey_ = node;
    l->fixedPriority_ = 0;
    add(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(const EventListenerPtr& l, int priority) {
    if (!l) return;
    if (l->registered_) {
        log("addEventListenerWithFixedPriority: listener already registered (clone it to reuse)");
        return;
    }
    // Scene graph listeners carry 0 in this field and touchOrder() ranks by it, so a fixed
    // listener with 0 would be sorted among the nodes.
    if (priority == 0) {
        log("addEventListenerWithFixedPriority: priority 0 is the scene graph's; 1 used");
        priority = 1;
    }
    l->node_ = {};
    l->nodeKey_ = nullptr;
    l->fixedPriority_ = priority;
    add(l);
}

// The dispatcher keeps its own share of the listener, so the caller may drop the result and needs
// it only to remove the listener later.
std::shared_ptr<EventListenerCustom> EventDispatcher::addCustomEventListener(const std::string& name,
                                                                             std::function<void(EventCustom*)> cb) {
    auto l = EventListenerCustom::create(name, std::move(cb));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l) return;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].get() == l) {
            // Both flags are set before the erase, which may free the listener. The removed flag
            // also makes a running dispatch skip it in its snapshot.
            l->removed_ = true;
            l->registered_ = false;
            // The snapshot of a dispatch in progress keeps it alive until the dispatch ends.
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
    }
}

void EventDispatcher::removeEventListener(const EventListenerPtr& l) { removeEventListener(l.get()); }

namespace {
// Walks down from the root comparing addresses instead of up from the key, because the key may
// belong to a node already destroyed. The cost is up to a whole subtree per listener tested.
bool isInSubtree(const void* key, const Node* root) {
    if (key == root) return true;
    for (Node* c : root->getChildren())
        if (isInSubtree(key, c)) return true;
    return false;
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    auto matches = [&](const EventListenerPtr& l) {
        // Fixed-priority listeners have no node and are left alone.
        if (!l->nodeKey_) return false;
        return recursive ? isInSubtree(l->nodeKey_, node) : l->nodeKey_ == node;
    };
    for (auto& l : listeners_)
        if (matches(l)) {
            l->removed_ = true;
            l->registered_ = false;
        }
    // Erasing waits until all matches are flagged, so the list is not changed while it is being
    // walked.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& l) { return l->removed_; }),
                     listeners_.end());
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& l : listeners_) {
        if (l->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom&>(*l).getEventName() == name) {
            l->removed_ = true;
            l->registered_ = false;
        }
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& l) { return l->removed_; }),
                     listeners_.end());
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (auto& l : listeners_)
        if (l->getType() == type) {
            l->removed_ = true;
            l->registered_ = false;
        }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& l) { return l->removed_; }),
                     listeners_.end());
}

// Touches in progress are forgotten without a cancelled callback; later moves and ends for their
// ids find no entry and do nothing. Button marks stay.
void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        l->removed_ = true;
        l->registered_ = false;
    }
    listeners_.clear();
    touches_.clear();
}

// The pause is kept on each listener, not on the node: a listener added to the node afterwards
// starts unpaused.
void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (l->nodeKey_ && (recursive ? isInSubtree(l->nodeKey_, node) : l->nodeKey_ == node)) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (l->nodeKey_ && (recursive ? isInSubtree(l->nodeKey_, node) : l->nodeKey_ == node)) l->paused_ = false;
}

size_t EventDispatcher::getListenerCount() const { return listeners_.size(); }

bool EventDispatcher::hasEventListenerForTarget(const Node* node) const {
    for (auto& l : listeners_)
        if (l->nodeKey_ == node) return true;
    return false;
}

// Decides whether a listener may be called right now. Visibility is required only when a touch
// begins: a claimant whose node is hidden midway still gets its moves and its end, but one whose
// node has died or left the stage does not.
bool EventDispatcher::deliverable(const EventListener& l, bool requireVisible) const {
    if (l.removed_ || !l.enabled_ || l.paused_ || !l.checkAvailable()) return false;
    if (l.nodeKey_) {
        Node* n = NodeRegistry::lookup(l.node_);
        if (!n || !n->isRunning()) return false;
        if (requireVisible && !n->isVisibleInTree()) return false;
    }
    return true;
}

// Collects the touch listeners that can be called now and sorts them. Priorities 3 and -1 with two
// nodes visited 7th and 12th give: -1, the 12th node, the 7th node, 3.
std::vector<std::shared_ptr<EventListenerTouchOneByOne>> EventDispatcher::touchOrder() const {
    std::vector<std::shared_ptr<EventListenerTouchOneByOne>> out;
    for (auto& l : listeners_) {
        if (l->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        if (!deliverable(*l, true)) continue;
        out.push_back(std::static_pointer_cast<EventListenerTouchOneByOne>(l));
    }
    if (out.empty()) return out;
    Director* d = Director::getInstance();
    // Refreshes the visit numbers that the comparison below reads. It comes after the empty check,
    // so a touch nobody listens for skips this work.
    assignTouchOrder(d->getRunningScene());
    auto rank = [](const EventListenerTouchOneByOne& l) {
        // fixed < 0 first, then the scene graph, then fixed > 0
        return l.getFixedPriority() < 0 ? 0 : l.getFixedPriority() == 0 ? 1 : 2;
    };
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        int ra = rank(*a), rb = rank(*b);
        if (ra != rb) return ra < rb;
        if (ra != 1) {
            if (a->getFixedPriority() != b->getFixedPriority()) return a->getFixedPriority() < b->getFixedPriority();
            return a->order_ < b->order_;
        }
        Node* na = NodeRegistry::lookup(a->node_);
        Node* nb = NodeRegistry::lookup(b->node_);
        uint64_t oa = na ? na->getLastVisitOrder() : 0, ob = nb ? nb->getLastVisitOrder() : 0;
        if (oa != ob) return oa > ob;  // front-most first
        // Listeners on the same node run in the order they were registered.
        return a->order_ < b->order_;
    });
    return out;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    // An id begun twice means the first touch never ended here, so its claimants are told it was
    // cancelled before the new one replaces it.
    if (touches_.count(id)) touchCancelled(id);
    // Only new touches are refused while disabled; moves and ends of claimed ones still go
    // through.
    if (!enabled_) return;
    // A real finger or mouse hides the focus ring; a tap made by a key leaves it showing.
    if (inKey_ == 0 && focus_.isShown()) focus_.hide();
    // Scenes in a transition take no touches.
    if (Scene* s = Director::getInstance()->getRunningScene(); s && s->isTransition()) return;
    auto touch = std::make_shared<Touch>(id, location);
    std::vector<std::weak_ptr<EventListenerTouchOneByOne>> claimants;
    ++dispatching_;
    for (auto& l : touchOrder()) {
        if (!deliverable(*l, true)) continue;  // an earlier handler changed things
        EventTouch ev(EventTouch::EventCode::BEGAN);
        ev.setCurrentTarget(NodeRegistry::lookup(l->node_));
        // Returning true claims the touch. Swallowing counts only together with a claim, so a
        // swallowing listener that returns false lets the touch pass to those behind it.
        if (l->onTouchBegan(touch.get(), &ev)) {
            claimants.push_back(l);
            if (l->isSwallowTouches()) break;
        }
        // Stopping the event ends the search even without a claim; earlier claimants keep theirs.
        if (ev.isStopped()) break;
    }
    --dispatching_;
    // A touch nobody claimed is not recorded, so its moves and end are ignored.
    if (!claimants.empty()) touches_[id] = Tracked{touch, std::move(claimants)};
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    std::shared_ptr<Touch> touch = it->second.touch;
    // Worked on as a copy, because a callback may cancel this touch or clear the map and so
    // destroy the entry.
    auto claimants = it->second.claimants;
    touch->moveTo(location);
    ++dispatching_;
    for (auto& w : claimants) {
        // Claims are weak: a listener that was removed and freed since the touch began is passed
        // over.
        auto l = w.lock();
        if (!l || !deliverable(*l, false)) continue;
        EventTouch ev(EventTouch::EventCode::MOVED);
        ev.setCurrentTarget(NodeRegistry::lookup(l->node_));
        if (l->onTouchMoved) l->onTouchMoved(touch.get(), &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
}

void EventDispatcher::endTouch(int id, Vec2 location, EventTouch::EventCode code) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    std::shared_ptr<Touch> touch = it->second.touch;
    auto claimants = std::move(it->second.claimants);
    // The entry goes before any callback runs, so a callback that cancels this id, or begins it
    // anew, cannot end the same touch twice.
    touches_.erase(it);
    // Keep the last move's delta unless the finger went somewhere new.
    if (code == EventTouch::EventCode::ENDED && !(location == touch->getLocation())) touch->moveTo(location);
    ++dispatching_;
    for (auto& w : claimants) {
        auto l = w.lock();
        if (!l || !deliverable(*l, false)) continue;
        EventTouch ev(code);
        ev.setCurrentTarget(NodeRegistry::lookup(l->node_));
        auto& fn = code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
        if (fn) fn(touch.get(), &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
}

void EventDispatcher::touchEnded(int id, Vec2 location) { endTouch(id, location, EventTouch::EventCode::ENDED); }

void EventDispatcher::touchCancelled(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // A cancel has no position of its own and reports the last known one.
    endTouch(id, it->second.touch->getLocation(), EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::cancelAllTouches() {
    // Ids are copied first because each cancel erases from the map. An id that a callback has
    // already ended is ignored.
    std::vector<int> ids;
    for (auto& [id, t] : touches_) ids.push_back(id);
    for (int id : ids) touchCancelled(id);
}

// Keyboard listeners come first, in registration order whatever their priority; the built-in back,
// enter and arrow actions follow only if none stopped the event.
void EventDispatcher::keyPressed(KeyCode key) {
    ++inKey_;
    // Restores the counter on each of the returns below. It is a count and not a flag because
    // tapNode() raises it again inside a key press.
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{inKey_};
    std::vector<EventListenerPtr> snap;
    for (auto& l : listeners_)
        if (l->getType() == EventListener::Type::KEYBOARD) snap.push_back(l);
    EventKeyboard ev(key, true);
    for (auto& l : snap) {
        if (!deliverable(*l, false)) continue;
        auto& k = static_cast<EventListenerKeyboard&>(*l);
        ev.setCurrentTarget(NodeRegistry::lookup(l->node_));
        if (k.onKeyPressed) k.onKeyPressed(key, &ev);
        if (ev.isStopped()) return;
    }
    switch (key) {
        case KeyCode::KEY_BACK:
        case KeyCode::KEY_ESCAPE:
        case KeyCode::KEY_PAD_B: pressKeyButton(KeyButton::Back); return;
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_PAD_A: pressFocus(); return;
        case KeyCode::KEY_LEFT_ARROW: focus_.move(FocusMove::Left); return;
        case KeyCode::KEY_RIGHT_ARROW: focus_.move(FocusMove::Right); return;
        case KeyCode::KEY_UP_ARROW: focus_.move(FocusMove::Up); return;
        case KeyCode::KEY_DOWN_ARROW: focus_.move(FocusMove::Down); return;
        default: return;
    }
}

// The focused button; before any key has shown the focus, the screen's main button. A
// screen without one gets its focus shown and nothing pressed, so no key ever presses a
// button the player could not see coming.
void EventDispatcher::pressFocus() {
    // Read before show() changes it. With the ring hidden and the focus on an unmarked button, the
    // first Enter only shows the ring, and the next one presses.
    const bool wasShown = focus_.isShown();
    Node* n = focus_.current();
    focus_.show();
    if (!n || (!wasShown && !isMarked(n, KeyButton::Main))) return;
    tapNode(n, kMainKeyTouch, focus_.boxOf(n));
}

bool EventDispatcher::isMarked(const Node* node, KeyButton role) const {
    if (!node) return false;
    for (const Marked& m : keyButtons_)
        if (m.role == role && NodeRegistry::lookup(m.node) == node) return true;
    return false;
}

void EventDispatcher::setKeyButton(Node* node, KeyButton role) {
    if (!node) return;
    // Marks of destroyed nodes are dropped here, whenever another node is marked, which keeps the
    // list from growing with every screen. Elsewhere they are just skipped.
    std::erase_if(keyButtons_, [](const Marked& m) { return !NodeRegistry::lookup(m.node); });
    for (const Marked& m : keyButtons_)
        if (m.node == node->getHandle() && m.role == role) return;
    keyButtons_.push_back({node->getHandle(), role});
}

Node* EventDispatcher::frontKeyButton(KeyButton role) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Visit numbers must be fresh before they are compared. With Back buttons at 8 and 31, the one
    // at 31 is drawn later, so it is in front and wins.
    assignTouchOrder(scene);
    Node* best = nullptr;
    for (const Marked& m : keyButtons_) {
        Node* n = NodeRegistry::lookup(m.node);
        if (m.role != role || !n || !n->isRunning() || !n->isVisibleInTree()) continue;
        if (!best || n->getLastVisitOrder() > best->getLastVisitOrder()) best = n;
    }
    return best;
}

// True means a tap was sent, not that the button reacted: something in front of it may have taken
// the touch.
bool EventDispatcher::pressKeyButton(KeyButton role) {
    Node* n = frontKeyButton(role);
    if (!n) return false;
    tapNode(n, role == KeyButton::Back ? kBackKeyTouch : kMainKeyTouch);
    return true;
}

void EventDispatcher::tapNode(Node* n, int id, const Rect& box) {
    if (!n) return;
    const Size& s = n->getContentSize();
    // A box at (10, 20) sized 100 by 40 is tapped at (60, 40) in the node's space. A box without
    // area falls back to the centre of the node's content.
    const Vec2 at = box.size.width > 0 && box.size.height > 0
                        ? n->convertToWorldSpace({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2})
                        : n->convertToWorldSpace({s.width / 2, s.height / 2});
    // Its own finger, so a held mouse button or key elsewhere is not cancelled.
    ++inKey_;
    // The point is worked out beforehand and the node is not used from here on, since a callback
    // may destroy it.
    touchBegan(id, at);
    touchEnded(id, at);
    --inKey_;
}

void markBackButton(Node* node) { Director::getInstance()->getEventDispatcher()->setKeyButton(node, KeyButton::Back); }
void markMainButton(Node* node) { Director::getInstance()->getEventDispatcher()->setKeyButton(node, KeyButton::Main); }
// Goes to the focus alone and leaves no Main mark, so Enter does not press such a button while the
// ring is hidden.
void markFocusButton(Node* node, const Rect& box) {
    Director::getInstance()->getEventDispatcher()->getKeyFocus().addButton(node, box);
}
void markFocusScope(Node* node) { Director::getInstance()->getEventDispatcher()->getKeyFocus().addScope(node); }

// Only tells the listeners: the built-in button and focus actions happen on the press.
void EventDispatcher::keyReleased(KeyCode key) {
    ++inKey_;
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{inKey_};
    std::vector<EventListenerPtr> snap;
    for (auto& l : listeners_)
        if (l->getType() == EventListener::Type::KEYBOARD) snap.push_back(l);
    EventKeyboard ev(key, false);
    for (auto& l : snap) {
        if (!deliverable(*l, false)) continue;
        auto& k = static_cast<EventListenerKeyboard&>(*l);
        ev.setCurrentTarget(NodeRegistry::lookup(l->node_));
        if (k.onKeyReleased) k.onKeyReleased(key, &ev);
        if (ev.isStopped()) break;
    }
}

// Runs the callbacks before returning, in registration order; fixed priorities play no part here.
// A listener added by a callback is not in the snapshot and first hears the next event of that
// name.
void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    std::vector<EventListenerPtr> snap;
    for (auto& l : listeners_)
        if (l->getType() == EventListener::Type::CUSTOM && static_cast<EventListenerCustom&>(*l).getEventName() == name)
            snap.push_back(l);
    EventCustom ev(name);
    ev.setUserData(userData);
    for (auto& l : snap) {
        if (!deliverable(*l, false)) continue;
        ev.setCurrentTarget(NodeRegistry::lookup(l->node_));
        static_cast<EventListenerCustom&>(*l).invoke(&ev);
        if (ev.isStopped()) break;
    }
}

void EventDispatcher::sweep() {}

}  // namespace engine
