#pragma once
// Mission clear flags (saved in "File_Mission_Data.plist" under "000".."099"), the
// catalogue read from the asset "Mission.plist", and the missions waiting to be announced.
#include <bit>
#include <cstdint>
#include <deque>

#include "data/StoreFile.h"
#include "engine/files/Value.h"

class MissionData final {
public:
    static constexpr int kMissionCount = 100;

    static MissionData* getIns() { return s_instance ? s_instance : createIns(); }

    virtual ~MissionData() = default;
    MissionData(const MissionData&) = delete;
    MissionData& operator=(const MissionData&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();

    // Cleared? (missions 1..100; anything else: false)
    bool isMissonNum(int n) const { return n >= 1 && n <= kMissionCount && flag(n - 1); }
    // Clears mission n once: pays its "STAR" in special prizes and queues its announcement.
    // No save. The checks run every game and mostly find the mission cleared long ago, so
    // that answer stays inline.
    void setClearNum(int n) {
        if (n < 1 || n > kMissionCount || flag(n - 1)) return;
        clearNew(n);
    }
    // How many missions of First, First + 1, ... First + Count - 1 in a row, from First on,
    // are cleared. The row must lie in one 64-mission word.
    template <int First, int Count>
    int clearedPrefix() const {
        constexpr int begin = First - 1;
        static_assert(First >= 1 && Count >= 1 && First + Count - 1 <= kMissionCount && begin / 64 == (begin + Count - 1) / 64);
        const uint64_t row = bits_[begin / 64] >> (begin % 64);
        const int n = std::countr_one(row);
        return n < Count ? n : Count;
    }
    // The 64 clear flags that hold mission n (1..100), as bit (n - 1) % 64: a check that
    // remembers the word knows nothing was cleared while it reads the same.
    uint64_t flagWord(int n) const { return bits_[(n - 1) / 64]; }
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
    static MissionData* createIns();
    static inline MissionData* s_instance = nullptr;
    void loadCatalogue();
    void clearNew(int n);
    void clearFlags() { bits_[0] = bits_[1] = 0; }
    bool flag(int i) const { return bits_[i >> 6] >> (i & 63) & 1u; }
    void setFlag(int i) { bits_[i >> 6] |= uint64_t{1} << (i & 63); }

    datastore::StoreFile file_{"File_Mission_Data.plist"};
    uint64_t bits_[2] = {0, 0};  // mission n is bit n - 1
    std::deque<int> pending_;
    engine::ValueMap catalogue_;
};
