#pragma once
// One copy of the game per save folder. The first copy to reach a folder takes an exclusive
// lock on a small file in it and keeps it until the process ends (the kernel lets go of it
// when the process dies, however it dies). A copy that finds the folder locked plays on
// without saving: it stops owning the folder (SaveSet.h), runs no recovery there and says so.
#include <string>

namespace engine::files {

// The lock file's name inside the folder it guards.
inline constexpr const char* kLockName = "File_Save_Set.lock";

// What the player of a copy that does not own its folder is told on screen.
extern const char* const kFolderHeldText;

enum class FolderClaim {
    Owned,         // this process holds the folder (also when it already did)
    HeldElsewhere, // another process holds it: saves are off for this process
    NoLock,        // the lock file cannot be made (no folder, read-only): nothing to guard
};

// Takes the folder for this process, once per folder; later calls answer from memory.
// HeldElsewhere also calls setSavesOwned(false, kFolderHeldText); the caller says so.
// ownerPid: the process that holds it, when known (0 otherwise).
FolderClaim claimSaveFolder(const std::string& dir, long* ownerPid = nullptr);

// Lets go of every folder this process holds and owns its saves again: a test that plays
// a restart inside one process.
void releaseSaveFoldersForTesting();

}  // namespace engine::files
