// Decoded images kept for the frames that open screens: which files are decoded ahead,
// the byte budget, and names that must match the texture cache's.
#include "engine/sdl/DecodedImages.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using engine::sdl::DecodedImages;
namespace fs = std::filesystem;

namespace {

class DecodedImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/palmora-decoded-XXXXXX";
        root_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string png(const std::string& rel, int w, int h) {
        const fs::path p = fs::path(root_) / rel;
        fs::create_directories(p.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF336699u);
        EXPECT_EQ(IMG_SavePNG(s, p.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return p.string();
    }
    std::string sheet(const std::string& rel, int w, int h) {
        const std::string path = png(rel, w, h);
        std::ofstream(fs::path(path).replace_extension(".plist")) << "<plist/>";
        return path;
    }
    std::string root_;
};

TEST_F(DecodedImagesTest, SheetsAndImagesLoadedByNameAreDecodedAheadFrameCopiesAreNot) {
    const std::string a = sheet("img/common/00_A.png", 8, 8);
    const std::string b = sheet("img/Slot/02_B.png", 8, 8);
    const std::string copy = png("img/Slot/Frame_Copy.png", 8, 8);  // a frame of 02_B, also as a file
    const std::string top = png("img/Def.png", 8, 8);
    const std::string icon = png("img/Icon/Icon.png", 8, 8);
    std::ofstream(fs::path(root_) / "img/notes.txt") << "not an image";

    DecodedImages images;
    // The runner names the folder as "root/" + "/img"; texture paths are plain.
    images.queueSheetsUnder(root_ + "//img/./");
    EXPECT_EQ(images.queued(), 4u);
    int decoded = 0;
    while (images.decodeAhead()) ++decoded;
    EXPECT_EQ(decoded, 4);
    for (const std::string& p : {a, b, top, icon}) EXPECT_TRUE(images.holds(p)) << p;
    EXPECT_FALSE(images.holds(copy));
    EXPECT_EQ(images.bytes(), 4u * 8 * 8 * 4);
    // A kept image is handed out again without a decode: the same surface.
    SDL_Surface* first = images.get(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(images.get(a), first);
}

TEST_F(DecodedImagesTest, TheOldestGoWhenTheBudgetIsPassedTheNewestStays) {
    const std::string p1 = png("1.png", 16, 16), p2 = png("2.png", 16, 16), p3 = png("3.png", 16, 16);
    const std::string big = png("big.png", 64, 64);
    DecodedImages images(2 * 16 * 16 * 4);
    ASSERT_NE(images.get(p1), nullptr);
    ASSERT_NE(images.get(p2), nullptr);
    images.get(p1);  // used again: now the newest
    ASSERT_NE(images.get(p3), nullptr);
    EXPECT_TRUE(images.holds(p1));
    EXPECT_FALSE(images.holds(p2));
    EXPECT_TRUE(images.holds(p3));
    // Alone over the budget, it is still the one in use.
    SDL_Surface* s = images.get(big);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 64);
    EXPECT_TRUE(images.holds(big));
    EXPECT_FALSE(images.holds(p1));
    // A full store decodes nothing more ahead.
    images.queueSheetsUnder(root_);
    EXPECT_FALSE(images.decodeAhead());
}

TEST_F(DecodedImagesTest, AnUnreadableFileGivesNothingAndIsNotKept) {
    std::ofstream(fs::path(root_) / "broken.png") << "not a png";
    DecodedImages images;
    EXPECT_EQ(images.get(root_ + "/broken.png"), nullptr);
    EXPECT_EQ(images.get(root_ + "/missing.png"), nullptr);
    EXPECT_FALSE(images.holds(root_ + "/broken.png"));
    EXPECT_EQ(images.bytes(), 0u);
}

}  // namespace
