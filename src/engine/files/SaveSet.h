#pragma once
// Several files replaced as one: either every file of a set is in place after a crash, or
// none is. While a set is open, FileUtils writes each file to a flushed temporary beside it
// and records removals; commit() writes a small journal naming every temporary and its
// target (atomically: that write is the commit point), renames them all, then drops the
// journal. recover() at start-up finishes a recorded set, or discards an unrecorded one,
// and removes temporaries a killed process left behind.
#include <string>
#include <vector>

namespace engine::files {

// The journal's name inside the directory it guards.
inline constexpr const char* kJournalName = "File_Save_Set.journal";

// Begins a set guarded by the journal in dir. Sets nest: only the outermost one commits.
void beginSet(const std::string& dir);
// Ends a set; the outermost end commits it. False when any file of the set could not be
// written or the commit failed: then nothing of the set was put in place (or, when a rename
// failed past the commit point, not all of it; that is logged).
bool endSet();
bool inSet();

// Called by FileUtils while a set is open.
// Stages data for target (a resolved path). False when the temporary cannot be written.
bool stageWrite(const std::string& data, const std::string& target);
void stageRemove(const std::string& target);

// Marks the open set as failed: nothing of it will be put in place (a file of the set that
// must not be written, such as one held back because it cannot be read). why is logged once.
void failSet(const char* why);

// Start-up: finishes or discards what a killed process left in dir and removes stray
// temporaries. guarded names every file a journal may act on: the folder's own files and
// the files their links end at; an entry for anything else, or a temporary that is not a
// plain file beside its target, makes the journal count as damaged. Leftover temporaries
// are removed only under those names (and the journal's). Does nothing in a copy that
// does not own its save folder.
void recover(const std::string& dir, const std::vector<std::string>& guarded);

// Name of a temporary for target; leftovers match isTempName().
std::string tempNameFor(const std::string& target);
bool isTempName(const std::string& fileName);

// Whether this copy of the game owns its save folder. A copy that does not (another process
// or browser tab holds the folder) puts nothing in place: every save point fails, and the
// reason is what the player is told. Owned by default.
void setSavesOwned(bool owned, std::string why = {});
bool savesOwned();
const std::string& savesNotOwnedReason();

// Test-only failure point: with PALMORA_FAIL_AT=N in the environment, the Nth write, rename
// or unlink of the file layer ends the process at once (exit code kFailExitCode) instead of
// happening. Every such call goes through here first.
inline constexpr int kFailExitCode = 86;
void failPoint();

}  // namespace engine::files
