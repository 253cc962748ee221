#include "engine/base/NodeHandle.h"

namespace engine {

// Never destroyed: nodes owned by other statics may be released during exit.
std::vector<NodeRegistry::Slot>& NodeRegistry::slots() {
    static auto* s = new std::vector<Slot>(1);  // slot 0 stays empty so a zero handle is null
    return *s;
}

std::vector<uint32_t>& NodeRegistry::freeList() {
    static auto* f = new std::vector<uint32_t>();
    return *f;
}

NodeHandle NodeRegistry::acquire(Node* node) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].node = node;
    return {index, s[index].generation};
}

void NodeRegistry::release(NodeHandle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].node = nullptr;
    ++s[h.index].generation;
    freeList().push_back(h.index);
}

size_t NodeRegistry::liveCount() { return slots().size() - 1 - freeList().size(); }

}  // namespace engine
