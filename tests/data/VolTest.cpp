// Sound settings: first-run file, the 0..10 guard, record form and damaged files.
#include "data/Vol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/files/FileUtils.h"

namespace {

// Vol is a singleton that works on the shared FileUtils, so each test gets a folder of its own and
// puts the shared path back afterwards.
class VolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        saved_ = fu->getWritablePath();
        // mkdtemp, not the process id: under node every process is number 42.
        std::string tmpl = (std::filesystem::temp_directory_path() / "palmora_vol_XXXXXX").string();
        // mkdtemp replaces the X characters inside tmpl itself, so the string holds the real
        // folder name once the call has succeeded.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fu->setWritablePath(dir_.string());
        // An instance left from an earlier test would keep its old values. Dropping it makes the
        // next getIns() load from the new folder.
        Vol::destroyInstanceForTesting();
        // Stands in for the audio side and notes each volume that Vol sends out. The hooks hold a
        // pointer to this fixture, so TearDown has to remove them.
        Vol::setAudioHooks({[this](float v) { bgm.push_back(v); }, [this](float v) { se.push_back(v); }});
    }
    void TearDown() override {
        Vol::destroyInstanceForTesting();
        Vol::setAudioHooks({});
        engine::FileUtils::getInstance()->setWritablePath(saved_);
        // With an error code, remove_all reports trouble instead of throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path() const { return (dir_ / "File_Vol.plist").string(); }
    // Reads the file afresh at every call, so the tests see what is on disk and not what Vol holds
    // in memory.
    engine::ValueMap fileRecord0() const {
        auto root = engine::FileUtils::getInstance()->getValueMapFromFile(path());
        return root["data_0"].asValueMap();
    }
    void writeRoot(const engine::ValueMap& root) const {
        engine::FileUtils::getInstance()->writeValueMapToFile(root, path());
    }

    // One entry for each hook call, in order, so the size tells how many calls were made.
    std::vector<float> bgm, se;

private:
    std::filesystem::path dir_;
    std::string saved_;
};

TEST_F(VolTest, FirstStartWritesAndLoadsTheDefaults) {
    Vol* v = Vol::getIns();
    EXPECT_TRUE(v->getVolVive());
    EXPECT_EQ(v->getVolBGM(), 5);
    EXPECT_EQ(v->getVolSE(), 5);
    EXPECT_EQ(v->getFilePath(), path());
    auto r = fileRecord0();
    // The size is checked along with the three entries, so an unexpected fourth one would show.
    EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(r["Vive"], engine::Value(true));
    EXPECT_EQ(r["BGM"], engine::Value(5));
    EXPECT_EQ(r["SE"], engine::Value(5));
    EXPECT_EQ(Vol::getIns(), v);
    EXPECT_TRUE(bgm.empty());  // loading pushes nothing to the audio side
}

TEST_F(VolTest, StepsOutsideTheRangeAreIgnored) {
    Vol* v = Vol::getIns();
    struct Case {
        int step;
        bool accepted;
    };
    // The order counts, because one Vol goes through all the cases. The refused steps run first
    // and must leave the default 5 standing; 0 and 10 are the two ends, and both are allowed.
    const Case cases[] = {{11, false}, {-1, false}, {100, false}, {0, true}, {10, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const int beforeBgm = v->getVolBGM(), beforeSe = v->getVolSE();
        const size_t calls = bgm.size();
        v->setVolBGM(c.step);
        v->setVolSE(c.step);
        EXPECT_EQ(v->getVolBGM(), c.accepted ? c.step : beforeBgm);
        EXPECT_EQ(v->getVolSE(), c.accepted ? c.step : beforeSe);
        // An accepted step makes one hook call and a refused one makes none. These are ASSERTs
        // because back() on an empty vector is undefined.
        ASSERT_EQ(bgm.size(), calls + (c.accepted ? 1 : 0));
        ASSERT_EQ(se.size(), bgm.size());
        if (c.accepted) {
            // The product is formed in double and then narrowed, so step 3 is compared as 0.3f.
            // Exact equality holds only if the hook value is rounded the same way.
            EXPECT_EQ(bgm.back(), static_cast<float>(c.step * 0.1));
            EXPECT_EQ(se.back(), static_cast<float>(c.step * 0.1));
        }
    }
}

TEST_F(VolTest, SaveKeepsOtherRecordsAndReloads) {
    // The file carries an entry and a whole record that Vol has no getters for. They are there to
    // be carried through a save.
    writeRoot({{"data_0", engine::Value(engine::ValueMap{{"Vive", engine::Value(true)},
                                                         {"BGM", engine::Value(2)},
                                                         {"SE", engine::Value(4)},
                                                         {"Extra", engine::Value(9)}})},
               {"data_1", engine::Value(engine::ValueMap{{"Other", engine::Value(1)}})}});
    Vol* v = Vol::getIns();
    EXPECT_EQ(v->getVolBGM(), 2);
    EXPECT_EQ(v->getVolSE(), 4);
    v->setVolVive(false);
    v->setVolBGM(8);
    v->Save();

    auto root = engine::FileUtils::getInstance()->getValueMapFromFile(path());
    EXPECT_EQ(root.size(), 2u);
    // Writing out just the known fields would have lost this record.
    EXPECT_EQ(root["data_1"].asValueMap().at("Other"), engine::Value(1));
    auto r = root["data_0"].asValueMap();
    EXPECT_EQ(r["Vive"], engine::Value(false));
    EXPECT_EQ(r["BGM"], engine::Value(8));
    EXPECT_EQ(r["Extra"], engine::Value(9));

    Vol::destroyInstanceForTesting();
    Vol* w = Vol::getIns();
    EXPECT_FALSE(w->getVolVive());
    EXPECT_EQ(w->getVolBGM(), 8);
    // SE was not set in this test, so 4 shows that a save keeps the loaded value and does not fall
    // back to the default 5.
    EXPECT_EQ(w->getVolSE(), 4);
}

TEST_F(VolTest, MissingEntriesReadAsZeroAndWildStepsAreClamped) {
    // data_0 is present, so the file counts as healthy and no defaults are filled in: Vive reads
    // as false and SE as 0. A loaded 99 is pulled down to 10, whereas the setter ignores a step
    // out of range.
    writeRoot({{"data_0", engine::Value(engine::ValueMap{{"BGM", engine::Value(99)}})}});
    Vol* v = Vol::getIns();
    EXPECT_FALSE(v->getVolVive());
    EXPECT_EQ(v->getVolSE(), 0);
    EXPECT_EQ(v->getVolBGM(), 10);
}

TEST_F(VolTest, DamagedFileIsKeptAsideAndReplaced) {
    for (const char* content : {"not a plist", "<?xml version=\"1.0\"?><plist><dict><key>x</key>"}) {
        SCOPED_TRACE(content);
        Vol::destroyInstanceForTesting();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // getIns() reads it.
        std::ofstream(path()) << content;
        Vol* v = Vol::getIns();
        EXPECT_EQ(v->getVolBGM(), 5);
        EXPECT_TRUE(v->getVolVive());
        std::ifstream corrupt(path() + ".corrupt");
        std::string kept((std::istreambuf_iterator<char>(corrupt)), {});
        // The copy from the first round is not removed, so the second round expects the same name
        // to hold the newer text.
        EXPECT_EQ(kept, content);
        EXPECT_EQ(fileRecord0()["SE"], engine::Value(5));
    }
}

TEST_F(VolTest, FileWithoutTheProbeKeyStartsOver) {
    // BGM sits at the top level and not inside data_0. The 1 must not be picked up, and the
    // default 5 applies.
    writeRoot({{"BGM", engine::Value(1)}});
    EXPECT_EQ(Vol::getIns()->getVolBGM(), 5);
}

TEST_F(VolTest, ResetPutsTheDefaultsBackAndSaves) {
    Vol* v = Vol::getIns();
    v->setVolVive(false);
    v->setVolBGM(1);
    v->setVolSE(2);
    // No Save() follows, so the file check at the end shows that Reset() writes by itself.
    v->Reset();
    EXPECT_TRUE(v->getVolVive());
    EXPECT_EQ(v->getVolBGM(), 5);
    EXPECT_EQ(v->getVolSE(), 5);
    EXPECT_EQ(fileRecord0()["BGM"], engine::Value(5));
}

}  // namespace
