/*
 * Packs the store files into one checksummed text and unpacks such a text over a save folder. Both
 * directions go by the table in transferStores, which sets the order of exported entries and the
 * names accepted. An import checks the whole text in memory, backs up the current files, then
 * writes and removes files inside one save set. Stores already loaded in memory are not refreshed
 * by it.
 */
#include "data/SaveTransfer.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/Log.h"
#include "engine/files/Crc32.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SaveSet.h"

namespace datastore {

namespace {

constexpr const char* kMagic = "PALMORA-SAVES";
// Far above any store file the game writes; a bigger entry is not one of ours.
constexpr size_t kMaxFileBytes = 4u << 20;

uint32_t crc32(const std::string& data, size_t length) { return engine::files::crc32(data.data(), length); }

const TransferStore* storeNamed(const std::string& name) {
    for (const TransferStore& s : transferStores())
        if (name == s.fileName) return &s;
    return nullptr;
}

ParsedTransfer failure(const std::string& why) {
    ParsedTransfer p;
    p.error = why;
    return p;
}

// Reads one '\n'-ended line from at; false at the end of the text.
bool line(const std::string& text, size_t& at, std::string& out) {
    if (at >= text.size()) return false;
    const size_t nl = text.find('\n', at);
    // A last line without its newline counts as no line, so a text cut inside a line is noticed;
    // at and out then stay as they were.
    if (nl == std::string::npos) return false;
    out = text.substr(at, nl - at);
    at = nl + 1;
    return true;
}

bool parseCount(const std::string& s, size_t& out) {
    // With nine digits at most, the largest value is 999999999, which fits a 32-bit size_t, so the
    // sum below cannot wrap.
    if (s.empty() || s.size() > 9) return false;
    size_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    out = n;
    return true;
}

}  // namespace

const std::vector<TransferStore>& transferStores() {
    // A store added here joins export, import and the recovery in openSaveFolder. A name taken out
    // makes parseTransfer refuse earlier files that carry it.
    static const std::vector<TransferStore> stores = {
        {"File_Playing_Data.plist", "Settei"}, {"File_Root_Data.plist", "data_0"},
        {"File_History_Data.plist", "data_0"}, {"File_Mission_Data.plist", "000"},
        {"File_Vol.plist", "data_0"},          {"File_Trick_Data.plist", "YOYAKU"},
        {"File_Coin_Data.plist", "000"},
    };
    return stores;
}

std::string formatTransfer(const std::vector<TransferFile>& files, const std::string& appVersion) {
    std::string out = std::string(kMagic) + " " + std::to_string(kSaveTransferVersion) + "\n";
    out += "app " + (appVersion.empty() ? std::string("unknown") : appVersion) + "\n";
    for (const TransferFile& f : files) {
        // The byte count goes in front, so contents need no escaping and may themselves hold
        // newlines or a line starting with "end ".
        out += "file " + f.name + " " + std::to_string(f.contents.size()) + "\n";
        out += f.contents;
        out += "\n";
    }
    char end[24];
    std::snprintf(end, sizeof end, "end %08x\n", crc32(out, out.size()));
    return out + end;
}

ParsedTransfer parseTransfer(const std::string& text) {
    const std::string notOurs =
        "PALMORA の保存データのファイルではありません。\nThis is not a PALMORA save file.";
    size_t at = 0;
    std::string l;
    if (!line(text, at, l) || l.compare(0, std::strlen(kMagic) + 1, std::string(kMagic) + " ") != 0)
        return failure(notOurs);
    size_t version = 0;
    if (!parseCount(l.substr(std::strlen(kMagic) + 1), version)) return failure(notOurs);
    if (version != static_cast<size_t>(kSaveTransferVersion))
        return failure("新しい版の PALMORA で書き出された保存データです (形式 " + std::to_string(version) +
                       ")。\nThe save file comes from a newer PALMORA (format " + std::to_string(version) + ").");
    const std::string damaged =
        "保存データのファイルが壊れています (途中で切れているか、書き換えられています)。\n"
        "The save file is damaged (cut short or altered).";
    if (!line(text, at, l) || l.compare(0, 4, "app ") != 0) return failure(damaged);
    ParsedTransfer p;
    std::set<std::string> seen;
    for (;;) {
        // Kept because the checksum stops right before the end line, and line() moves at past it.
        const size_t lineStart = at;
        if (!line(text, at, l)) return failure(damaged);
        if (l.compare(0, 4, "end ") == 0) {
            char want[16];
            std::snprintf(want, sizeof want, "%08x", crc32(text, lineStart));
            if (l.substr(4) != want || at != text.size()) return failure(damaged);
            break;
        }
        // file NAME LENGTH
        const size_t sp1 = l.find(' '), sp2 = l.rfind(' ');
        size_t length = 0;
        // The order of the tests matters: the prefix guarantees a space before sp2 is used, and
        // the length is bounded before 1 is added for the closing newline. at never passes
        // text.size(), so the subtraction cannot wrap.
        if (l.compare(0, 5, "file ") != 0 || sp1 == sp2 || !parseCount(l.substr(sp2 + 1), length) ||
            length > kMaxFileBytes || text.size() - at < length + 1 || text[at + length] != '\n')
            return failure(damaged);
        // For "file File_Vol.plist 300" sp1 is 4 and sp2 is 19, so the name is the 14 characters
        // from 5 and the contents are the next 300 bytes.
        TransferFile f{l.substr(sp1 + 1, sp2 - sp1 - 1), text.substr(at, length)};
        at += length + 1;
        // Refusing unknown names here lets the loop below use storeNamed without a null check; a
        // repeated name would leave two candidates for one store.
        if (!storeNamed(f.name) || !seen.insert(f.name).second) return failure(damaged);
        p.files.push_back(std::move(f));
    }
    // The checksum holds: now each file must be a save the game can read.
    for (const TransferFile& f : p.files) {
        auto root = engine::parsePlistDictionary(f.contents);
        if (!root || !root->count(storeNamed(f.name)->probeKey))
            return failure("保存データのファイルの中身が読めません (" + f.name + ")。\nThe save file holds a store that cannot be read (" +
                           f.name + ").");
    }
    // An export of an empty folder gets this far; importing it would remove every store file.
    if (p.files.empty()) return failure("保存データのファイルに記録がありません。\nThe save file holds no saves.");
    p.ok = true;
    return p;
}

std::vector<TransferFile> readStoreFiles(const std::string& dir) {
    auto* fu = engine::FileUtils::getInstance();
    std::vector<TransferFile> files;
    for (const TransferStore& s : transferStores()) {
        if (auto text = fu->readFile(dir + s.fileName)) files.push_back({s.fileName, std::move(*text)});
    }
    return files;
}

std::string exportSaves(const std::string& dir, const std::string& appVersion) {
    return formatTransfer(readStoreFiles(dir), appVersion);
}

bool importSaves(const std::string& dir, const std::string& text, const std::string& appVersion,
                 std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        engine::log("save import: %s", why.c_str());
        return false;
    };
    if (!engine::files::savesOwned())
        return fail("このゲームは今は記録を保存していません: " + engine::files::savesNotOwnedReason() +
                    "\nThis copy of the game does not own the saves.");
    ParsedTransfer parsed = parseTransfer(text);
    if (!parsed.ok) return fail(parsed.error);
    auto* fu = engine::FileUtils::getInstance();
    const std::vector<TransferFile> current = readStoreFiles(dir);
    // With no store files present nothing is backed up, and an earlier backup stays. The backup is
    // written before this set opens, so it does not depend on the set succeeding.
    if (!current.empty() && !fu->writeStringToFile(formatTransfer(current, appVersion), dir + kSaveBackupName))
        return fail("今の記録の控えを書けないため、読み込みをやめました。\n"
                    "The current saves could not be backed up, so nothing was replaced.");
    engine::files::beginSet(dir);
    for (const TransferStore& s : transferStores()) {
        const TransferFile* in = nullptr;
        for (const TransferFile& f : parsed.files)
            if (f.name == s.fileName) in = &f;
        // Single results are not looked at; endSet answers for all of them. A text carrying only
        // File_Vol.plist removes the other six store files.
        if (in) fu->writeStringToFile(in->contents, dir + s.fileName);
        else fu->removeFile(dir + s.fileName);
    }
    if (!engine::files::endSet())
        return fail("保存データを書き込めませんでした。今の記録はそのままです。\n"
                    "The saves could not be written; the current ones are unchanged.");
    engine::log("save import: %zu store files in place (the previous saves are in %s)", parsed.files.size(),
                kSaveBackupName);
    return true;
}

}  // namespace datastore
