// make screens: the scripted runs reach every screen they shoot and the sheet is written.
// A script whose taps no longer land (a screen moved, a timing changed) shows here as a
// picture missing or a run that failed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(Screens, EveryScriptedScreenIsShotAndTheSheetIsWritten) {
    const fs::path build = PALMORA_TEST_BINARY_DIR;
    if (!fs::exists(build / "palmora") || !fs::exists(build / "palmora-assetgen")) GTEST_SKIP() << "programs not built";
    char tmpl[] = "/tmp/palmora-screens-XXXXXX";
    const fs::path out = mkdtemp(tmpl);
    const std::string cmd = std::string(PALMORA_TEST_SOURCE_DIR) + "/tools/screens/screens.sh '" + build.string() +
                            "' '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".png" && e.path().filename() != "all-screens.png") {
            ++pictures;
            EXPECT_GT(fs::file_size(e.path()), 10000u) << e.path();  // a real frame, not a blank
        }
    EXPECT_EQ(pictures, 23);
    EXPECT_TRUE(fs::exists(out / "all-screens.png"));
    fs::remove_all(out);
}

}  // namespace
