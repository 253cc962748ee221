#pragma once
// The medal graph of the current visit: a starting 0, then the visit's Medal after every
// 50th game. Saved in "File_Coin_Data.plist" under "000", "001", ...
#include <vector>

#include "data/StoreFile.h"

class CoinLog final {
public:
    // The log takes one point per this many games of a visit.
    static constexpr int kGamesPerPoint = 50;

    static CoinLog* getIns() { return s_instance ? s_instance : createIns(); }

    virtual ~CoinLog() = default;
    CoinLog(const CoinLog&) = delete;
    CoinLog& operator=(const CoinLog&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();  // back to [0]; the file then holds only "000"

    void setLog(int medal);  // no save
    std::vector<int> getLog() const { return log_; }

    const std::string& getFilePath() const { return file_.path(); }

    static void destroyInstanceForTesting();

protected:
    CoinLog() = default;

private:
    static CoinLog* createIns();
    static inline CoinLog* s_instance = nullptr;
    datastore::StoreFile file_{"File_Coin_Data.plist"};
    std::vector<int> log_;
};
