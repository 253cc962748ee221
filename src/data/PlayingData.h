#pragma once
// The current visit to the machine: setting, mode and ceiling, counters, medal accounts,
// role counts, chain figures and a bonus in progress. Saved in "File_Playing_Data.plist".
#include <algorithm>

#include "data/Saturating.h"
#include "data/StoreFile.h"

class PlayingData final {
public:
    // Every game reaches the stores many times: the lookup stays inline, the first use does not.
    static PlayingData* getIns() { return s_instance ? s_instance : createIns(); }

    virtual ~PlayingData() = default;
    PlayingData(const PlayingData&) = delete;
    PlayingData& operator=(const PlayingData&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();

    // Accessors, in the order of the file's table.
    virtual int getTenzyo() const { return Tenzyo; }
    virtual void setTenzyo(int v) { Tenzyo = v; }
    virtual int getBell() const { return Bell; }
    virtual void setBell(int v) { Bell = v; }
    virtual int getRep() const { return Rep; }
    virtual void setRep(int v) { Rep = v; }
    virtual int getSui() const { return Sui; }
    virtual void setSui(int v) { Sui = v; }
    virtual int getCheN() const { return CheN; }
    virtual void setCheN(int v) { CheN = v; }
    virtual int getCheK() const { return CheK; }
    virtual void setCheK(int v) { CheK = v; }
    virtual int getCheC() const { return CheC; }
    virtual void setCheC(int v) { CheC = v; }
    virtual int getRea() const { return Rea; }
    virtual void setRea(int v) { Rea = v; }
    virtual int getNil() const { return Nil; }
    virtual void setNil(int v) { Nil = v; }
    virtual int getSettei() const { return Settei; }
    virtual void setSettei(int s);  // setting lock: 0 clears, non-zero only over 0
    virtual int getTotal_Num() const { return Total_Num; }
    virtual void setTotal_Num(int v) { Total_Num = v; }
    virtual int getMode() const { return Mode; }
    virtual void setMode(int v) { Mode = v; }
    virtual int getGame() const { return Game; }
    virtual void setGame(int v) { Game = v; }
    virtual int getBig() const { return Big; }
    virtual void setBig(int v) { Big = v; }
    virtual int getReg() const { return Reg; }
    virtual void setReg(int v) { Reg = v; }
    virtual int getMedal() const { return Medal; }
    virtual void setMedal(int v) { Medal = v; }
    virtual int getToshigaku() const { return Toshigaku; }
    virtual void setToshigaku(int v) { Toshigaku = v; }
    virtual int getMedalShoji() const { return MedalShoji; }
    virtual void setMedalShoji(int v) { MedalShoji = v; }
    virtual int getPayOut() const { return PayOut; }
    virtual void setPayOut(int v) { PayOut = v; }
    virtual int getRenchan() const { return Renchan; }
    virtual void setRenchan(int v) { Renchan = v; }
    virtual int getRenchanMAX() const { return RenchanMAX; }
    virtual void setRenchanMAX(int v) { RenchanMAX = v; }
    virtual int getWithin32G() const { return Within32G; }
    virtual void setWithin32G(int v) { Within32G = v; }
    virtual int getMedalMAX() const { return MedalMAX; }
    // Keep the larger / the smaller, without a branch: a new best or worst balance comes at
    // random, and every game asks.
    virtual void setMedalMAX(int m) { MedalMAX = std::max(MedalMAX, m); }
    virtual int getMedalMIN() const { return MedalMIN; }
    virtual void setMedalMIN(int m) { MedalMIN = std::min(MedalMIN, m); }
    virtual bool getstayBonus() const { return stayBonus; }
    virtual void setstayBonus(bool v) { stayBonus = v; }
    virtual int getBonusG() const { return BonusG; }
    virtual void setBonusG(int v) { BonusG = v; }
    virtual int getStock() const { return Stock; }
    virtual void setStock(int v) { Stock = v; }
    virtual bool getDebug() const { return Debug; }
    virtual void setDebug(bool v) { Debug = v; }

    // Counting operations; none of them saves.
    // One more hit of a drawn role, by its place in Bell, Rep, Sui, CheN, CheK, CheC, Rea,
    // Nil (0..7). An index rather than a switch: the role of a game is random, and a
    // branch on it would be mispredicted every few games. A plain add, as the game's other
    // books of the visit: a loaded count is kept within +-2^26 and a visit is far shorter.
    static constexpr int kRoleCountSlots = 8;
    void addRoleCount(int slot) { ++(this->*kRoleCountFields[slot]); }
    void addGame() { datastore::satAdd(Game, 1); }
    void addBig() { datastore::satAdd(Big, 1); }
    void addReg() { datastore::satAdd(Reg, 1); }
    void takeMedalShoji(int n) { datastore::satAdd(MedalShoji, -n); }
    void addMedalShoji(int n) { datastore::satAdd(MedalShoji, n); }
    void addToshigaku() { datastore::satAdd(Toshigaku, 1); }
    void addRenchan();
    void ResetRenchan() { Renchan = 0; }
    void addWithin32G() { datastore::satAdd(Within32G, 1); }
    void takeBonusG() { datastore::satAdd(BonusG, -1); }
    void addStock() { datastore::satAdd(Stock, 1); }
    void takeStock() { datastore::satAdd(Stock, -1); }
    // The results panel offers to reveal the setting from this many games on.
    static constexpr int kRevealGames = 3200;
    bool getTime() const { return Total_Num >= kRevealGames; }

    const std::string& getFilePath() const { return file_.path(); }

    // Drops the instance so the next getIns() starts over from the file. Tests only.
    static void destroyInstanceForTesting();

protected:
    PlayingData() = default;

private:
    static PlayingData* createIns();
    static inline PlayingData* s_instance = nullptr;
    using RoleCountField = int PlayingData::*;
    struct IntEntry {
        const char* key;
        int PlayingData::*field;
    };
    static const IntEntry kIntEntries[];
    static const RoleCountField kRoleCountFields[kRoleCountSlots];
    static const char* const kStayBonusKey;

    datastore::StoreFile file_{"File_Playing_Data.plist"};

    int Tenzyo = 0;
    int Bell = 0;
    int Rep = 0;
    int Sui = 0;
    int CheN = 0;
    int CheK = 0;
    int CheC = 0;
    int Rea = 0;
    int Nil = 0;
    int Settei = 0;
    int Total_Num = 0;
    int Mode = 0;
    int Game = 0;
    int Big = 0;
    int Reg = 0;
    int Medal = 0;
    int Toshigaku = 0;
    int MedalShoji = 0;
    int PayOut = 0;
    int Renchan = 0;
    int RenchanMAX = 0;
    int Within32G = 0;
    int MedalMAX = 0;
    int MedalMIN = 0;
    bool stayBonus = false;
    int BonusG = 0;
    int Stock = 0;
    bool Debug = false;  // not stored
};

inline constexpr PlayingData::RoleCountField PlayingData::kRoleCountFields[kRoleCountSlots] = {
    &PlayingData::Bell, &PlayingData::Rep, &PlayingData::Sui, &PlayingData::CheN,
    &PlayingData::CheK, &PlayingData::CheC, &PlayingData::Rea, &PlayingData::Nil,
};
