#pragma once
// The two pieces every modal overlay of the game shares: the black screen dim and the
// listener that keeps touches from what lies below.
#include <memory>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

namespace modal {

// Black, transparent to start: 768 x 1024 centred on a layer of the visible size, widened
// with a window wider than the design so no band stays lit.
std::unique_ptr<engine::LayerColor> createDim(const engine::Size& visible);

// The node an overlay's contents sit on: of that size and anchor, transparent to start,
// its opacity passed on to everything it holds, so one fade shows or hides them all.
std::unique_ptr<engine::Node> createPanel(const engine::Size& size, const engine::Vec2& anchor);

// Takes every touch at the priority of `owner`, so nothing below it is pressed while it is
// in the scene; the listener goes with `owner`. The keys' focus stays inside it meanwhile.
std::shared_ptr<engine::EventListenerTouchOneByOne> blockTouches(engine::Node* owner);

}  // namespace modal
