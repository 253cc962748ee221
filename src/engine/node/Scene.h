#pragma once
// The root of a tree the director runs. Fills the visible size, origin at the lower left.
#include <memory>

#include "engine/node/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create();
    Scene();
    // Transitions answer true; the director hands them the outgoing scene.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
