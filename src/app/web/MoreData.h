#pragma once
// The second data package of the browser build (more.js fetches it during the splash and
// the title): input waits for it, so no screen opens without its sheets.

namespace moredata {

// From the start of the game until arrived(): every touch is taken ahead of the game's
// listeners; the first tap on the title is kept and played when the package is in.
void holdInputUntilArrived();
// The package's files are in place (more.js calls palmora_more_arrived).
void arrived();
bool isPending();

}  // namespace moredata
