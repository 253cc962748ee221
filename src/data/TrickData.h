/*
 * Declares a lazily created single store of four flags, backed by a StoreFile. Loading happens
 * once, inside the first getIns(), and getters then answer from memory.
 */
#pragma once
// Hidden-code rewards still to be collected (true = not yet collected).
// Saved in "File_Trick_Data.plist".
#include "data/StoreFile.h"

class TrickData {
public:
    static TrickData* getIns();

    virtual ~TrickData() = default;
    TrickData(const TrickData&) = delete;
    TrickData& operator=(const TrickData&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();

    virtual bool getYoyaku() const { return Yoyaku; }
    // Setters change memory only; a change reaches the file when Save() is called.
    virtual void setYoyaku(bool v) { Yoyaku = v; }
    virtual bool getTW001() const { return TW001; }
    virtual void setTW001(bool v) { TW001 = v; }
    virtual bool getTW002() const { return TW002; }
    virtual void setTW002(bool v) { TW002 = v; }
    virtual bool getTW003() const { return TW003; }
    virtual void setTW003(bool v) { TW003 = v; }

    const std::string& getFilePath() const { return file_.path(); }

    static void destroyInstanceForTesting();

protected:
    TrickData() = default;

private:
    struct Entry {
        const char* key;
        // A pointer to member lets one loop reach each flag of the instance it runs on.
        bool TrickData::*field;
    };
    static const Entry kEntries[];

    datastore::StoreFile file_{"File_Trick_Data.plist"};

    // A key missing from the file also loads as false.
    bool Yoyaku = false;
    bool TW001 = false;
    bool TW002 = false;
    bool TW003 = false;
};
