/*
 * Owns the running actions and advances them once per update(). Entries live in entries_, while
 * those added during a pass wait in added_ and join afterwards. Removal only marks an entry and
 * stops its action; sweep() destroys it later, so callbacks may add or remove actions while the
 * pass is running. Lookups and counts search both lists and skip marked entries.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/node/Node.h"

namespace engine {

ActionManager::~ActionManager() = default;

// Returns a borrowed pointer that is valid until the action is swept, or null when either argument
// is null, in which case a passed action is destroyed.
Action* ActionManager::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || !target) return nullptr;
    Action* raw = action.get();
    action->setOriginalTarget(target);
    action->startWithTarget(target);
    Entry e{std::move(action), target, target->getHandle(), false};
    // Growing entries_ here would invalidate the reference update() holds to the current entry.
    if (inPass_) added_.push_back(std::move(e));
    else entries_.push_back(std::move(e));
    return raw;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.action.get() == action && !e.removed) retire(e);
        }
    }
    // Outside a pass the action is destroyed before this returns. During one it lives until the
    // pass ends, so a callback can remove the very action whose step() is still running.
    if (!inPass_) sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target) return;
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.key == target && !e.removed) retire(e);
        }
    }
    if (!inPass_) sweep();
}

// Removes one match at most; entries_ is searched first, so actions added during the current pass
// come last.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.key == target && !e.removed && e.action->getTag() == tag) {
                retire(e);
                if (!inPass_) sweep();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.key == target && !e.removed && e.action->getTag() == tag) retire(e);
        }
    }
    if (!inPass_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.key == target && !e.removed && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.key == target && !e.removed) ++n;
    return n;
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.key == target && !e.removed && e.action->getTag() == tag) ++n;
    return n;
}

// Actions of a destroyed node still count until the next update() finds their handle dead.
size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.removed) ++n;
    return n;
}

void ActionManager::removeAllActions() {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (!e.removed) retire(e);
    if (!inPass_) sweep();
}

void ActionManager::retire(Entry& e) {
    e.removed = true;
    needsSweep_ = true;
    // Stopping clears the target, which ends a sequence that is halfway through its step
    // (a callback in it stopped it).
    if (e.action->getTarget()) e.action->stop();
}

void ActionManager::update(float dt) {
    inPass_ = true;
    // Index loop: entries_ does not grow during the pass (new actions wait in added_).
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed) continue;
        // The lookup goes through the handle because the raw key may point to a node that no
        // longer exists.
        Node* n = NodeRegistry::lookup(e.handle);
        if (!n) {
            e.removed = true;
            needsSweep_ = true;
            continue;
        }
        if (!n->isRunning()) continue;  // off stage: waits
        e.action->step(dt);
        // A callback inside step() may already have retired this entry, and then stop() must not
        // run a second time.
        if (!e.removed && e.action->isDone()) {
            e.action->stop();
            e.removed = true;
            needsSweep_ = true;
        }
    }
    inPass_ = false;
    if (!added_.empty()) {
        // The removed mark moves along, so an action added and removed within the same pass is
        // swept below without ever being stepped.
        for (Entry& e : added_) entries_.push_back(std::move(e));
        added_.clear();
    }
    sweep();
}

void ActionManager::sweep() {
    if (!needsSweep_) return;
    // Cleared before anything is destroyed, so a removal made by a destructor can request a sweep
    // of its own.
    needsSweep_ = false;
    // Move the dead out first: destroying an action can run user code (captured state).
    std::vector<std::unique_ptr<Action>> dead;
    for (auto* list : {&entries_, &added_}) {
        auto it = std::remove_if(list->begin(), list->end(), [&](Entry& e) {
            if (!e.removed) return false;
            dead.push_back(std::move(e.action));
            return true;
        });
        // Both lists are consistent again before dead goes out of scope and the actions are
        // destroyed.
        list->erase(it, list->end());
    }
}

}  // namespace engine
