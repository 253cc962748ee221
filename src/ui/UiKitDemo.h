#pragma once
// A showcase of the UI kit for the runner's demonstration scene: one button from each
// factory, a disabled one (and a button that switches it on and off), a rounded box and a
// button that brings up the saving overlay.
namespace engine {
class Node;
}

namespace uikit {

// Adds the showcase to `parent`, laid out over its content size (the visible size for a
// scene or layer). Loads the sprite sheets it uses; missing art shows as empty images.
void addUiKitDemo(engine::Node* parent);

}  // namespace uikit
