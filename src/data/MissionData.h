#pragma once
// Mission clear flags (saved in "File_Mission_Data.plist" under "000".."099"), the
// catalogue read from the asset "Mission.plist", and the missions waiting to be announced.
#include <deque>
#include <vector>

#include "data/StoreFile.h"
#include "engine/files/Value.h"

class MissionData {
public:
    static constexpr int kMissionCount = 100;

    static MissionData* getIns();

    virtual ~MissionData() = default;
    MissionData(const MissionData&) = delete;
    MissionData& operator=(const MissionData&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();

    bool isMissonNum(int n) const;  // cleared? (missions 1..100; anything else: false)
    // Clears mission n once: pays its "STAR" in special prizes and queues its announcement.
    // No save.
    void setClearNum(int n);
    int getAchievement() const;  // cleared missions (= percent with 100 missions)
    // Catalogue entry "M%03d" of n ("TITLE", "STAR"); empty when missing.
    engine::ValueMap getMissionList(int n) const;

    // Missions cleared and not yet announced, oldest first (memory only).
    bool getStock() const { return !pending_.empty(); }
    int getFirstStock() const { return pending_.empty() ? 0 : pending_.front(); }
    void eraseStock();

    const std::string& getFilePath() const { return file_.path(); }

    static constexpr const char* kCatalogueFile = "Mission.plist";
    static void destroyInstanceForTesting();

protected:
    MissionData() = default;

private:
    void loadCatalogue();

    datastore::StoreFile file_{"File_Mission_Data.plist"};
    std::vector<bool> flags_ = std::vector<bool>(kMissionCount, false);
    std::deque<int> pending_;
    engine::ValueMap catalogue_;
};
