#pragma once
// A rename is enough for a save to last on a desktop file system; a browser's store copies
// its files out asynchronously and needs to be told. A backend that must do more installs
// a handler; whoever finishes a save point calls flushSaves() once its files are in place.
#include <functional>

namespace engine::files {

void setFlushHandler(std::function<void()> handler);
void flushSaves();

}  // namespace engine::files
