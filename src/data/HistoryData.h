/*
 * Holds the lifetime figures as plain integers behind a single shared object, built on first use.
 * Most setters overwrite, while those for the extremes keep the old value unless the new one beats
 * it. Changes gather in memory and reach the file when Save runs.
 */
#pragma once
// The player's figures over all visits since installation. Saved in
// "File_History_Data.plist" (record "data_0"); never cleared after the first start.
#include <cstdint>

#include "data/Saturating.h"
#include "data/StoreFile.h"

class HistoryData final {
public:
    // Inline, so that calls after the first cost one pointer test; the first goes to createIns,
    // which reads the file. The object belongs to the class, and callers must not delete it.
    static HistoryData* getIns() { return s_instance ? s_instance : createIns(); }

    virtual ~HistoryData() = default;
    HistoryData(const HistoryData&) = delete;
    HistoryData& operator=(const HistoryData&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();

    virtual int getAllKadou() const { return AllKadou; }
    virtual void setAllKadou(int v) { AllKadou = v; }
    virtual int getAllGame() const { return AllGame; }
    virtual void setAllGame(int v) { AllGame = v; }
    virtual int getAllBig() const { return AllBig; }
    virtual void setAllBig(int v) { AllBig = v; }
    virtual int getAllReg() const { return AllReg; }
    virtual void setAllReg(int v) { AllReg = v; }
    virtual int getOneRenchan() const { return OneRenchan; }
    virtual void setOneRenchan(int v) { OneRenchan = v; }
    virtual int getMaxRenchan() const { return MaxRenchan; }
    virtual void setMaxRenchan(int n);  // keeps the larger
    virtual int getRenchanWithin32() const { return RenchanWithin32; }
    virtual void setRenchanWithin32(int v) { RenchanWithin32 = v; }
    virtual int getMaxSamai() const { return MaxSamai; }
    virtual void setMaxSamai(int n);  // keeps the larger
    virtual int getMinSamai() const { return MinSamai; }
    virtual void setMinSamai(int n);  // keeps the smaller
    virtual int getTotalShushi() const { return TotalShushi; }
    virtual void setTotalShushi(int v) { TotalShushi = v; }
    virtual int getAllLoginDays() const { return AllLoginDays; }
    virtual void setAllLoginDays(int v) { AllLoginDays = v; }
    virtual int getLoginDay() const { return LoginDay; }
    virtual void setLoginDay(int v) { LoginDay = v; }

    // Counting operations; none of them saves.
    void addAllKadou() { datastore::satAdd(AllKadou, 1); }
    void addAllGame(int n) { datastore::satAdd(AllGame, n); }
    void addAllBig() { datastore::satAdd(AllBig, 1); }
    void addAllReg() { datastore::satAdd(AllReg, 1); }
    void addOneRenchan() { datastore::satAdd(OneRenchan, 1); }
    void addRenchanWithin32() { datastore::satAdd(RenchanWithin32, 1); }
    void addTotalShushi(int n) { datastore::satAdd(TotalShushi, n); }

    // Books today's login bonus: LoginDay = now (seconds since the epoch), one more day, saves.
    void saveLoginDay();

    const std::string& getFilePath() const { return file_.path(); }

    // Pointers taken from getIns dangle after this, and unsaved changes are lost. The next getIns
    // builds a new object and loads the file again.
    static void destroyInstanceForTesting();

protected:
    HistoryData() = default;

private:
    static HistoryData* createIns();
    static inline HistoryData* s_instance = nullptr;
    // One line of the file layout: the key in the record and the member it fills. A figure without
    // an entry would be neither saved, loaded nor reset.
    struct Entry {
        const char* key;
        int HistoryData::*field;
    };
    // The array's length is known only where it is defined, so loops over it must stay in the .cpp
    // file.
    static const Entry kEntries[];

    datastore::StoreFile file_{"File_History_Data.plist"};

    int AllKadou = 0;
    int AllGame = 0;
    int AllBig = 0;
    int AllReg = 0;
    int OneRenchan = 0;
    int MaxRenchan = 0;
    int RenchanWithin32 = 0;
    int MaxSamai = 0;
    int MinSamai = 0;
    int TotalShushi = 0;
    int AllLoginDays = 0;
    // Zero reads as the epoch, a date long past, so the daily check finds the bonus due when no
    // login has been booked.
    int LoginDay = 0;
};
