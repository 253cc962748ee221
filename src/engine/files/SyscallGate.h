#pragma once
// The file layer's only writes, renames and unlinks, each through the test failure point.
#include <string>

namespace engine::files {

// Creates or truncates path, writes data, flushes it to disk. False (errno set, path
// removed) when any step fails.
bool writeDurably(const std::string& path, const std::string& data);
int renamePath(const std::string& from, const std::string& to);
int unlinkPath(const std::string& path);

}  // namespace engine::files
