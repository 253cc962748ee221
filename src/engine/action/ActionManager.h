#pragma once
// Steps the running actions once per frame. Each entry holds a weak handle to its node,
// looked up at every step: actions of a destroyed node end quietly, actions of a node off
// stage wait. Actions stopped or added during the pass take effect safely (entries are only
// marked during the pass and swept after it).
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/NodeHandle.h"

namespace engine {

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the node at once (it captures its start values now) and steps it
    // from the next update on.
    Action* addAction(std::unique_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    size_t getNumberOfRunningActions() const;
    void removeAllActions();

    void update(float dt);

private:
    struct Entry {
        std::unique_ptr<Action> action;
        const Node* key = nullptr;  // identity only; never dereferenced without the handle
        NodeHandle handle;
        bool removed = false;
    };
    void sweep();
    void retire(Entry& e);
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // added during a pass
    bool inPass_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
