#pragma once
// When this process was started, on the monotonic clock (Clock::monotonicSeconds): the
// launch the splash counts from, dynamic loading and the graphics driver's start included.

namespace engine::host {

// False where the system does not say (then the launch stays the library's load).
bool processStartMonotonic(double* seconds);

}  // namespace engine::host
