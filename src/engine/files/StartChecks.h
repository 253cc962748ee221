#pragma once
// What a runner checks before the game starts, so a bad start is said plainly once instead
// of ending in a blank window or a page of log lines. Each answers with the message for the
// player (terminal and, where the runner can show one, a message box), or empty when fine.
#include <string>

namespace engine::files {

// The resource folder must be there and hold the images (img/). Without it the game cannot
// show anything: the runner says so and ends with a failure.
std::string resourcesProblem(const std::string& root);

// The save folder is created when missing and must be writable. When it is not, the game
// still plays (the on-screen save notice tells the player at the first save); the message
// is said once, and the file layer then does not repeat the same failure for each file.
std::string saveFolderProblem(const std::string& dir);

}  // namespace engine::files
