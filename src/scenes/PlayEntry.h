#pragma once
// The way into the play screen while there is no title scene: opens a visit as the title's
// start does (the stored visit goes on; a new one draws its setting from all six) and
// builds the play scene on it.
#include <memory>

namespace engine {
class Scene;
}

namespace scenes {

std::unique_ptr<engine::Scene> openVisitForDesktop();

}  // namespace scenes
