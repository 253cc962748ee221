/*
 * Keeps one focused button for the front screen and hangs a ring node on it. The list of buttons
 * is not stored: buttons() walks the tree under the front scope or the scene at each call, and
 * current() checks the focused handle against it, choosing again when the button is no longer
 * there. show(), move() and the scheduled update() go through placeRing(), which calls current()
 * and so repairs the focus and the ring together. Nodes are held as handles and looked up at each
 * use, so a destroyed scope, button or ring reads as null.
 */
#include "engine/event/KeyFocus.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"

namespace engine {

namespace {

// A node counts as holding itself, so isCovered() never lets a scope cover its own node.
bool holds(const Node* ancestor, const Node* n) {
    for (; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

Vec2 centreOf(const Node* n, const Rect& box) {
    return n->convertToWorldSpace({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

void prune(std::vector<NodeHandle>& v) {
    std::erase_if(v, [](NodeHandle h) { return !NodeRegistry::lookup(h); });
}

void addOnce(std::vector<NodeHandle>& v, Node* n) {
    if (!n) return;
    prune(v);
    if (std::find(v.begin(), v.end(), n->getHandle()) == v.end()) v.push_back(n->getHandle());
}

}  // namespace

KeyFocus::KeyFocus(std::function<bool(const Node*)> isMain) : isMain_(std::move(isMain)) {}

// The scheduler goes with the director that owns this, so no timer outlives it.
KeyFocus::~KeyFocus() = default;

void KeyFocus::addScope(Node* node) { addOnce(scopes_, node); }
// Marking the same node again replaces its box, and entries of destroyed nodes are dropped on the
// way.
void KeyFocus::addButton(Node* node, const Rect& box) {
    if (!node) return;
    std::erase_if(buttons_, [node](const Button& b) {
        Node* n = NodeRegistry::lookup(b.node);
        return !n || n == node;
    });
    buttons_.push_back({node->getHandle(), box});
}

Rect KeyFocus::boxOf(const Node* button) const {
    for (const Button& b : buttons_)
        if (NodeRegistry::lookup(b.node) == button && b.box.size.width > 0 && b.box.size.height > 0) return b.box;
    const Size& s = button->getContentSize();
    return {0, 0, s.width, s.height};
}

bool KeyFocus::isScope(const Node* n) const {
    for (NodeHandle h : scopes_)
        if (NodeRegistry::lookup(h) == n) return true;
    return false;
}

bool KeyFocus::isButton(const Node* n) const {
    for (const Button& b : buttons_)
        if (NodeRegistry::lookup(b.node) == n) return true;
    return isMain_ && isMain_(n);
}

Node* KeyFocus::frontScope() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Visit orders are compared only after this call; on equal orders the scope added first stays.
    assignTouchOrder(scene);
    Node* best = nullptr;
    for (NodeHandle h : scopes_) {
        Node* n = NodeRegistry::lookup(h);
        if (!n || !n->isRunning() || !n->isVisibleInTree() || n->getScene() != scene) continue;
        if (!best || n->getLastVisitOrder() > best->getLastVisitOrder()) best = n;
    }
    return best;
}

bool KeyFocus::isCovered(const Node* node) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    // A null, unstaged or hidden node counts as covered, as does any node while no scene runs.
    if (!node || !scene || !node->isRunning() || !node->isVisibleInTree()) return true;
    assignTouchOrder(scene);
    for (NodeHandle h : scopes_) {
        Node* s = NodeRegistry::lookup(h);
        if (!s || !s->isRunning() || !s->isVisibleInTree() || s->getScene() != scene || holds(s, node)) continue;
        if (s->getLastVisitOrder() > node->getLastVisitOrder()) return true;
    }
    return false;
}

// Adds buttons in tree order, parents before children. A hidden node ends the walk for its whole
// subtree.
void KeyFocus::collect(Node* n, Node* root, std::vector<Node*>& out, const Size& screen) const {
    if (!n->isVisible()) return;
    if (n != root && isScope(n)) return;  // a screen of its own
    // The ring is a child of the focused button, so without this the walk would look for buttons
    // inside the ring itself.
    if (n->getName() == kRingName) return;
    auto onScreen = [&](const Node* b) {
        const Vec2 c = centreOf(b, boxOf(b));
        return c.x >= 0 && c.y >= 0 && c.x <= screen.width && c.y <= screen.height;
    };
    if (auto* item = dynamic_cast<MenuItem*>(n)) {
        // A toggle's states are items too: the toggle is the button.
        auto* menu = dynamic_cast<Menu*>(item->getParent());
        if (item->isEnabled() && (!menu || menu->isEnabled()) && item->getDisplayedOpacity() > 0 && onScreen(item))
            out.push_back(item);
        // The walk returns before isButton(), so a disabled or fully transparent item stays out
        // even when it is also marked as a button.
        return;
    }
    if (isButton(n) && onScreen(n)) out.push_back(n);
    for (Node* c : n->getChildren()) collect(c, root, out, screen);
}

std::vector<Node*> KeyFocus::buttons() const {
    std::vector<Node*> out;
    Scene* scene = Director::getInstance()->getRunningScene();
    // During a transition the list is empty: current() then clears the focus but keeps the
    // remembered buttons, so the choice can come back afterwards.
    if (!scene || scene->isTransition()) return out;
    Node* root = frontScope();
    if (!root) root = scene;
    collect(root, root, out, Director::getInstance()->getVisibleSize());
    return out;
}

// Order of choice: the focused button if still listed, the one remembered for this screen, a main
// button (the last in tree order if there are several), then reading order.
Node* KeyFocus::current() {
    const std::vector<Node*> all = buttons();
    auto has = [&](Node* n) { return n && std::find(all.begin(), all.end(), n) != all.end(); };
    Node* now = NodeRegistry::lookup(focused_);
    if (has(now)) return now;

    Node* scope = frontScope();
    Node* pick = nullptr;
    for (const Memory& m : remembered_) {
        const bool same = scope ? m.scope == scope->getHandle() : m.scene;
        if (same && has(NodeRegistry::lookup(m.button))) pick = NodeRegistry::lookup(m.button);
    }
    if (!pick)
        for (Node* n : all)
            if (isMain_ && isMain_(n)) pick = n;
    if (!pick && !all.empty()) {
        // The first in reading order: top row first, then from the left.
        pick = *std::min_element(all.begin(), all.end(), [this](Node* a, Node* b) {
            const Vec2 pa = centreOf(a, boxOf(a)), pb = centreOf(b, boxOf(b));
            // Centres up to 8 units apart in height count as one row: at y 300 and 295 the smaller
            // x wins, at 300 and 290 the upper one does.
            if (std::fabs(pa.y - pb.y) > 8) return pa.y > pb.y;
            return pa.x < pb.x;
        });
    }
    focus(pick);
    return pick;
}

void KeyFocus::focus(Node* n) {
    focused_ = n ? n->getHandle() : NodeHandle{};
    if (!n) return;
    Node* scope = frontScope();
    // Drops this screen's old record, so each screen has one at most, and the records of destroyed
    // scopes with it.
    std::erase_if(remembered_, [&](const Memory& m) {
        if (scope ? m.scope == scope->getHandle() : m.scene) return true;
        return !m.scene && !NodeRegistry::lookup(m.scope);
    });
    remembered_.push_back({scope ? scope->getHandle() : NodeHandle{}, n->getHandle(), scope == nullptr});
}

bool KeyFocus::show() {
    shown_ = true;
    tick(true);
    // This runs current(), so the focus tested below belongs to the screen now on top.
    placeRing();
    return NodeRegistry::lookup(focused_) != nullptr;
}

void KeyFocus::hide() {
    // The focus itself stays, so the next show() resumes on the same button if it is still listed.
    shown_ = false;
    tick(false);
    removeRing();
}

bool KeyFocus::move(FocusMove way) {
    if (!shown_) {
        show();
        return NodeRegistry::lookup(focused_) != nullptr;
    }
    Node* from = current();
    if (!from) {
        placeRing();
        return false;
    }
    const Vec2 dir = way == FocusMove::Left    ? Vec2{-1, 0}
                     : way == FocusMove::Right ? Vec2{1, 0}
                     : way == FocusMove::Up    ? Vec2{0, 1}
                                               : Vec2{0, -1};
    const Vec2 c = centreOf(from, boxOf(from));
    // Nearest along the way, sideways distance counting three times; a button within 45 degrees
    // of the way beats one further aside, and one more than twice as far aside as along is
    // not that way at all (left of the leftmost button is nothing, not the row above).
    Node* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0;
    for (Node* n : buttons()) {
        if (n == from) continue;
        const Vec2 p = centreOf(n, boxOf(n));
        const float dx = p.x - c.x, dy = p.y - c.y;
        const float along = dx * dir.x + dy * dir.y;
        const float aside = std::fabs(dx * dir.y - dy * dir.x);
        // Going right from (100,100), a button at (140,200) has along 40 and aside 100, more than
        // 80, and is skipped.
        if (along <= 1 || aside > 2 * along) continue;
        const bool inCone = aside <= along;
        const float score = along + 3 * aside;
        // Going right, offset (40,50) scores 40 + 150 = 190 and (200,0) scores 200, yet the second
        // wins because only it is in the cone. Within the cone the lower score decides.
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = n;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    if (best) focus(best);
    placeRing();
    return best != nullptr;
}

void KeyFocus::update() {
    if (!shown_) return;
    placeRing();
}

void KeyFocus::placeRing() {
    Node* target = shown_ ? current() : nullptr;
    Node* ring = NodeRegistry::lookup(ring_);
    // A ring already on the target is left alone, so the call made every frame builds nothing
    // until the focus changes.
    if (ring && ring->getParent() == target) return;
    removeRing();
    if (!target || !ringMaker_) return;
    std::unique_ptr<Node> made = ringMaker_(target, boxOf(target));
    if (!made) return;
    made->setName(kRingName);
    // Taken before the move below, which leaves made empty.
    ring_ = made->getHandle();
    target->addChild(std::move(made), INT_MAX);
}

void KeyFocus::removeRing() {
    if (Node* ring = NodeRegistry::lookup(ring_)) ring->removeFromParent();
    ring_ = {};
}

void KeyFocus::tick(bool on) {
    Director* d = Director::getInstance();
    Scheduler* s = d ? d->getScheduler() : nullptr;
    if (!s) return;
    if (on) {
        // Scheduling again is harmless, and mends a scheduler that was cleared under us.
        s->schedule([this](float) { update(); }, this, 0, false, "keyFocus");
    } else {
        s->unschedule("keyFocus", this);
    }
    ticking_ = on;
}

}  // namespace engine
