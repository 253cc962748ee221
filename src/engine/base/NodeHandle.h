#pragma once
// Weak handles to nodes. Actions, timers and listeners keep one of these instead of a
// pointer, and look it up at every step: a destroyed node reads as null, so nothing ever
// calls into freed memory.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;

struct NodeHandle {
    uint32_t index = 0;       // slot in the registry; 0 is never used
    uint32_t generation = 0;  // bumped when the slot's node dies
    constexpr bool operator==(const NodeHandle& o) const { return index == o.index && generation == o.generation; }
    constexpr bool isNull() const { return index == 0; }
};

class NodeRegistry {
public:
    static NodeHandle acquire(Node* node);
    static void release(NodeHandle h);
    // The live node behind a handle, or null when it has been destroyed.
    static Node* lookup(NodeHandle h) {
        auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation ? slot.node : nullptr;
    }
    static size_t liveCount();

private:
    struct Slot {
        Node* node = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

}  // namespace engine
