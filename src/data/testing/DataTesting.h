#pragma once
// Test support: points the stores at a directory and drops every store instance, so the
// next getIns() of each starts from that directory's files. The game never calls this.
#include <string>

namespace DataTesting {

// Sets the writable directory (created when missing) and forgets every store instance
// and the announcement state.
void resetAll(const std::string& writableDir);
// Forgets the store instances only; the next getIns() reloads from the files.
void dropInstances();
// Forgets the store instances and the announcement state (queue host and presenter).
void clear();

}  // namespace DataTesting
