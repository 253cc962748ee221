#pragma once
// Numbered screenshots: screenshot-0001.png, screenshot-0002.png, ...
#include <cstdint>
#include <string>

namespace engine::host {

// The next free name in dir: one after the highest screenshot-N.png there (and after
// `last`, a shot this run may not have written yet), at least four digits. Empty when the
// numbers have run out (a file numbered 9223372036854775807 is there): nothing is ever
// overwritten.
std::string nextScreenshotPath(const std::string& dir, int64_t* last);

}  // namespace engine::host
