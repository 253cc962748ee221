/*
 * Keeps one process-wide flush callback and runs it on request; with none installed, a flush does
 * nothing.
 */
#include "engine/files/Durability.h"

#include <utility>

namespace engine::files {

namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void setFlushHandler(std::function<void()> h) { handler() = std::move(h); }

void flushSaves() {
    if (auto& h = handler()) h();
}

}  // namespace engine::files
