#pragma once
// The player's saves as one file, to keep or to carry to another browser or computer: every
// store file as it is on disk, with the format's version and a checksum. The same file is
// written and read by the desktop (--export / --import) and by the browser page.
//
//   PALMORA-SAVES 1
//   app 1.4.0
//   file File_Playing_Data.plist 1234
//   <1234 bytes>
//   ... one "file" entry per store file ...
//   end 1a2b3c4d                         CRC-32 of every byte before this line
//
// An import is checked whole (format, version, checksum, known names, each file a property
// list with its store's key) before anything is touched; the saves it replaces are first
// written beside them as a backup in the same format, and the new files land as one save set.
#include <string>
#include <vector>

namespace datastore {

inline constexpr int kSaveTransferVersion = 1;
// The backup an import leaves in the save folder (importable like any export).
inline constexpr const char* kSaveBackupName = "Saves_Backup.palmora";

struct TransferFile {
    std::string name;      // a store's file name ("File_Playing_Data.plist")
    std::string contents;  // its bytes as they are
};

// A store file and a key its contents must hold.
struct TransferStore {
    const char* fileName;
    const char* probeKey;
};
// Every store file of the game, with a key its contents must hold: the one list of them.
const std::vector<TransferStore>& transferStores();

std::string formatTransfer(const std::vector<TransferFile>& files, const std::string& appVersion);

struct ParsedTransfer {
    bool ok = false;
    std::string error;  // readable, in Japanese and English, when !ok
    std::vector<TransferFile> files;
};
ParsedTransfer parseTransfer(const std::string& text);

// The store files present in dir (a folder path ending in '/'), as a transfer. Empty
// files list: nothing saved yet.
std::vector<TransferFile> readStoreFiles(const std::string& dir);
std::string exportSaves(const std::string& dir, const std::string& appVersion);

// Checks text whole, writes the backup of what dir holds, then replaces the store files of
// dir by those of the file as one save set (stores the file does not carry are removed, so
// they start fresh). False with a readable error, and nothing changed, when any step before
// the set fails.
bool importSaves(const std::string& dir, const std::string& text, const std::string& appVersion,
                 std::string* error);

}  // namespace datastore
