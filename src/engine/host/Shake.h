#pragma once
// The shake that stands in for vibration where nothing can vibrate: a small, decaying
// wobble of the whole frame.
#include "engine/base/Types.h"

namespace engine::host {

// The frame's offset in design points t seconds into a shake of `length` seconds; it
// decays to nothing at the end.
Vec2 shakeOffset(double t, double length);

}  // namespace engine::host
