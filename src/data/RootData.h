#pragma once
// What the player has earned and chosen over all visits: auto levers, auto-turbo games,
// the god-eye option, special prizes and the settings the setting draw may pick.
// Saved in "File_Root_Data.plist" (records "data_0", "data_1", "data_2").
#include <array>
#include <deque>

#include "data/Saturating.h"
#include "data/StoreFile.h"

class RootData final {
public:
    static constexpr int kLeverKinds = 6;
    static constexpr int kSettings = 6;
    using LeverLevels = std::array<int, kLeverKinds>;  // kind 1 first, 1 = unlocked
    using ModeAry = std::array<bool, kSettings>;       // setting 1 first

    static RootData* getIns() { return s_instance ? s_instance : createIns(); }

    virtual ~RootData() = default;
    RootData(const RootData&) = delete;
    RootData& operator=(const RootData&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();

    virtual int getLeverIte() const { return LeverIte; }
    virtual void setLeverIte(int v) { LeverIte = v; }
    virtual int getAutoTurbo() const { return AutoTurbo; }
    virtual void setAutoTurbo(int v) { AutoTurbo = v; }
    virtual bool getGodEye_Mode() const { return GodEye_Mode; }
    virtual void setGodEye_Mode(bool v) { GodEye_Mode = v; }
    virtual ModeAry getModeAry() const { return modeAry_; }
    virtual void setModeAry(const ModeAry& v) { modeAry_ = v; }
    virtual bool getCanBasicMode() const { return CanBasicMode; }
    virtual void setCanBasicMode(bool v) { CanBasicMode = v; }
    virtual int getKeihin() const { return Keihin; }
    virtual void setKeihin(int v) { Keihin = v; }
    virtual bool getNoSaveReview() const { return NoSaveReview; }
    virtual void setNoSaveReview(bool v) { NoSaveReview = v; }
    virtual bool getNoSaveHeitenReview() const { return NoSaveHeitenReview; }
    virtual void setNoSaveHeitenReview(bool v) { NoSaveHeitenReview = v; }

    void addAutoTurbo(int n);      // saves
    void addKeihin(int n) { datastore::satAdd(Keihin, n); }
    void setLeverKaiho(int kind);  // unlocks kind 1..6, queues its announcement, saves
    LeverLevels getLeverLevels() const { return levers_; }

    // Levers unlocked and not yet announced, oldest first (memory only).
    bool getStock() const { return !pendingLevers_.empty(); }
    int getFirstStock() const { return pendingLevers_.empty() ? 0 : pendingLevers_.front(); }
    void eraseStock();

    const std::string& getFilePath() const { return file_.path(); }

    static void destroyInstanceForTesting();

protected:
    RootData() = default;

private:
    static RootData* createIns();
    static inline RootData* s_instance = nullptr;
    void setFirstRunValues();

    datastore::StoreFile file_{"File_Root_Data.plist"};

    int LeverIte = 0;
    int AutoTurbo = 0;
    bool GodEye_Mode = false;
    int Keihin = 0;
    bool CanBasicMode = false;
    LeverLevels levers_{};
    ModeAry modeAry_{};
    bool NoSaveReview = false;
    bool NoSaveHeitenReview = false;
    std::deque<int> pendingLevers_;
};
