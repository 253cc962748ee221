// Every store's start-up path on a damaged file: the first byte picks the file (one of the
// seven stores, or the save-set journal), the rest is its content. Start-up must load,
// keep what it cannot read aside, and never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/TrickData.h"
#include "data/Vol.h"
#include "data/testing/DataTesting.h"
#include "engine/files/SaveSet.h"

namespace {
const char* const kFiles[] = {
    "File_Playing_Data.plist", "File_Root_Data.plist", "File_History_Data.plist", "File_Mission_Data.plist",
    "File_Vol.plist",          "File_Trick_Data.plist", "File_Coin_Data.plist",    engine::files::kJournalName,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string dir = fuzzsupport::scratchDir() + "stores/";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    fuzzsupport::writeFile(dir + kFiles[data[0] % 8], data + 1, size - 1);
    DataTesting::resetAll(dir);
    PlayingData* pd = PlayingData::getIns();
    HistoryData* h = HistoryData::getIns();
    RootData* root = RootData::getIns();
    MissionData::getIns();
    Vol::getIns();
    TrickData::getIns();
    CoinLog::getIns();
    // A game's books on whatever was loaded: nothing may overflow.
    h->addAllGame(1);
    h->addTotalShushi(pd->getMedal() * 20);
    root->addKeihin(pd->getMedal() / 100);
    pd->setTotal_Num(pd->getTotal_Num() + 1);
    pd->setMedal(pd->getMedal() - 3);
    DataTesting::clear();
    return 0;
}
