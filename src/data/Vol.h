#pragma once
// The player's sound and vibration settings: volumes as whole steps 0..10 and the
// vibration flag. Saved in "File_Vol.plist" (record "data_0").
#include <functional>
#include <vector>

#include "data/StoreFile.h"

class Vol {
public:
    static constexpr int kMinStep = 0;
    static constexpr int kMaxStep = 10;
    static constexpr int kFirstRunStep = 5;

    static Vol* getIns();

    virtual ~Vol() = default;
    Vol(const Vol&) = delete;
    Vol& operator=(const Vol&) = delete;

    virtual bool init();
    virtual bool canOpenPlist();
    virtual void CreateNewData();
    virtual void Load();
    virtual void Save();
    virtual void Reset();

    virtual bool getVolVive() const { return VolVive; }
    virtual void setVolVive(bool v) { VolVive = v; }
    virtual int getVolBGM() const { return VolBGM; }
    virtual void setVolBGM(int v);  // ignores steps outside 0..10; the music follows at once
    virtual int getVolSE() const { return VolSE; }
    virtual void setVolSE(int v);   // ignores steps outside 0..10

    // A step as the audio manager's volume, step × 0.1 in double then narrowed.
    static float stepToVolume(int step) { return static_cast<float>(step * 0.1); }

    // The store sits below the audio layer, so the audio manager hands in where volume
    // changes go when it is created. Without them a change only updates the store.
    struct AudioHooks {
        std::function<void(float)> setBgmVolume;
        std::function<void(float)> setSeVolume;
    };
    static void setAudioHooks(AudioHooks hooks);

    const std::string& getFilePath() const { return file_.path(); }

    static void destroyInstanceForTesting();

protected:
    Vol() = default;

private:
    datastore::StoreFile file_{"File_Vol.plist"};
    std::vector<engine::ValueMap> records_;

    bool VolVive = false;
    int VolBGM = 0;
    int VolSE = 0;
};
