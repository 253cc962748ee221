// Sprite-sheet atlases: the property-list formats, rotated and trimmed frames, unloading,
// and the log line a missing frame gives.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A 256 x 256 sheet with a plain frame, a rotated one and a trimmed one (format 2).
const char* kFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>Plain.png</key><dict>
      <key>frame</key><string>{{0,0},{64,32}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{64,32}}</string>
      <key>sourceSize</key><string>{64,32}</string>
    </dict>
    <key>Turned.png</key><dict>
      <key>frame</key><string>{{100,0},{60,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{60,20}}</string>
      <key>sourceSize</key><string>{60,20}</string>
    </dict>
    <key>Trimmed.png</key><dict>
      <key>frame</key><string>{{0,100},{40,30}}</string>
      <key>offset</key><string>{3,-2}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{13,8},{40,30}}</string>
      <key>sourceSize</key><string>{60,42}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{256,256}</string>
    <key>textureFileName</key><string>Sheet.png</string>
  </dict>
</dict></plist>)";

// The same rotated frame in format 3, with an alias.
const char* kFormat3 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>Turned3.png</key><dict>
      <key>aliases</key><array><string>Alias.png</string></array>
      <key>spriteOffset</key><string>{1,1}</string>
      <key>spriteSize</key><string>{60,20}</string>
      <key>spriteSourceSize</key><string>{62,22}</string>
      <key>textureRect</key><string>{{100,0},{60,20}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer>
    <key>textureFileName</key><string>Sheet.png</string></dict>
</dict></plist>)";

// Format 0: plain numbers.
const char* kFormat0 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>Old.png</key><dict>
      <key>x</key><real>10</real><key>y</key><real>20</real>
      <key>width</key><real>30</real><key>height</key><real>40</real>
      <key>offsetX</key><real>1</real><key>offsetY</key><real>2</real>
      <key>originalWidth</key><real>34</real><key>originalHeight</key><real>-44</real>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>0</integer></dict>
</dict></plist>)";

// Loads small hand-written sheets through the frame cache and checks what comes out, both as frame
// data and as the quads the driver records when a sprite is drawn. The constructor puts the files
// in place but loads nothing, so each test chooses its sheets itself. Checks that expect a count
// of 0 also rely on no frames or textures being left from an earlier test.
class SpriteFrameCacheTest : public EngineTest {
protected:
    SpriteFrameCacheTest() {
        // Both plists in this folder name the texture as plain Sheet.png, so it is looked up
        // beside them. The image must stay 256 x 256, because the expected texture coordinates
        // divide by 256.
        enginetest::writePng(file("sheets/Sheet.png"), 256, 256);
        enginetest::writeText(file("sheets/02_Game.plist"), kFormat2);
        enginetest::writeText(file("sheets/Three.plist"), kFormat3);
        // The format 0 list has no textureFileName, so its image has to share the plist's base
        // name and folder.
        enginetest::writePng(file("Old.png"), 64, 64);
        enginetest::writeText(file("Old.plist"), kFormat0);
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

// The default tolerance is far below one pixel of the 256-pixel sheet (1/256 is about 0.0039), so
// a texture coordinate that is one pixel off still fails.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(SpriteFrameCacheTest, ReadsPlainRotatedAndTrimmedFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/02_Game.plist"));
    auto plain = cache()->getSpriteFrameByName("Plain.png");
    auto turned = cache()->getSpriteFrameByName("Turned.png");
    auto trimmed = cache()->getSpriteFrameByName("Trimmed.png");
    ASSERT_TRUE(plain && turned && trimmed);
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 256);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the picture's upright size, 60 x 20, even though the region in the sheet
    // is 20 wide and 60 high. Rotation is carried by the flag alone, and width and height are
    // exchanged when the quad's texture coordinates are made.
    EXPECT_EQ(turned->getRect(), Rect(100, 0, 60, 20));
    // The original size is the box before trimming, 60 x 42, while the region in the sheet is just
    // 40 x 30.
    EXPECT_EQ(trimmed->getOriginalSize(), Size(60, 42));
    EXPECT_EQ(trimmed->getOffset(), Vec2(3, -2));
}

// Follows a rotated frame to the recorded vertices. Going right along the picture's bottom edge
// (v[0] to v[1]) moves down the sheet, from 0 to 60/256, and going up its left edge (v[0] to v[2])
// moves right, from 100/256 to 120/256. Texture coordinates count from the top of the image, while
// positions count from the bottom.
TEST_F(SpriteFrameCacheTest, RotatedFrameMapsItsCornersOntoTheTurnedRegion) {
    cache()->addSpriteFramesWithFile("sheets/02_Game.plist");
    auto* s = stage()->addChild(Sprite::createWithSpriteFrameName("Turned.png"));
    EXPECT_EQ(s->getContentSize(), Size(60, 20));
    // With the anchor at the lower left and no position set, vertex positions read directly as 0
    // to 60 and 0 to 20.
    s->setAnchorPoint({0, 0});
    driver.advanceFrames(1);
    auto cmds = driver.recorder().findByTexture("Sheet.png");
    ASSERT_EQ(cmds.size(), 1u);
    // The corners come in the order bottom-left, bottom-right, top-left, top-right; the checks
    // below depend on it.
    const auto& v = cmds[0]->vertices;
    // In the sheet the 60 x 20 picture stands as 20 wide and 60 high at (100, 0).
    float l = 100.0f / 256, r = 120.0f / 256, t = 0, b = 60.0f / 256;
    expectNear(v[0].pos, {0, 0});
    expectNear(v[3].pos, {60, 20});
    expectNear(v[0].uv, {l, t});  // bottom-left of the picture: top-left of the region
    expectNear(v[1].uv, {l, b});  // bottom-right
    expectNear(v[2].uv, {r, t});  // top-left
    expectNear(v[3].uv, {r, b});  // top-right
}

TEST_F(SpriteFrameCacheTest, TrimmedFrameKeepsItsOriginalBoxAndSitsAtItsOffset) {
    cache()->addSpriteFramesWithFile("sheets/02_Game.plist");
    auto* s = stage()->addChild(Sprite::createWithSpriteFrameName("Trimmed.png"));
    EXPECT_EQ(s->getContentSize(), Size(60, 42));  // layout uses the untrimmed size
    // Puts the corner of the untrimmed box, not of the visible part, at the origin, so the quad's
    // bounds show the trimmed margins directly.
    s->setAnchorPoint({0, 0});
    driver.advanceFrames(1);
    Rect quad = driver.recorder().findByTexture("Sheet.png")[0]->bounds();
    // Centred in 60 x 42, moved by the offset (3, -2).
    EXPECT_FLOAT_EQ(quad.getMinX(), 10 + 3);
    EXPECT_FLOAT_EQ(quad.getMinY(), 6 - 2);
    EXPECT_FLOAT_EQ(quad.size.width, 40);
    EXPECT_FLOAT_EQ(quad.size.height, 30);
}

TEST_F(SpriteFrameCacheTest, FormatsZeroAndThreeAndAliases) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/Three.plist"));
    auto f = cache()->getSpriteFrameByName("Turned3.png");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isRotated());
    EXPECT_EQ(f->getOriginalSize(), Size(62, 22));
    EXPECT_EQ(f->getOffset(), Vec2(1, 1));
    // An alias leads to the same frame object, not to an equal copy.
    EXPECT_EQ(cache()->getSpriteFrameByName("Alias.png"), f);

    ASSERT_TRUE(cache()->addSpriteFramesWithFile("Old.plist"));  // texture from the plist's name
    auto old = cache()->getSpriteFrameByName("Old.png");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->getRect(), Rect(10, 20, 30, 40));
    // The plist gives the original height as -44; the sign is dropped on reading.
    EXPECT_EQ(old->getOriginalSize(), Size(34, 44));
    EXPECT_EQ(old->getOffset(), Vec2(1, 2));
}

// Unloading a sheet takes its frames out of the cache, but a sprite already made from one holds on
// to the texture. The texture counts as unused once that sprite is gone too.
TEST_F(SpriteFrameCacheTest, UnloadingKeepsShownSpritesWhole) {
    cache()->addSpriteFramesWithFile("sheets/02_Game.plist");
    auto* s = stage()->addChild(Sprite::createWithSpriteFrameName("Plain.png"));
    cache()->removeSpriteFramesFromFile("sheets/02_Game.plist");
    // Runs while the sprite is still on stage, so the texture is in use and has to survive this
    // call.
    director()->getTextureCache()->removeUnusedTextures();
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/02_Game.plist"));
    EXPECT_EQ(cache()->findFrame("Plain.png"), nullptr);
    driver.advanceFrames(1);
    EXPECT_EQ(driver.recorder().findByTexture("Sheet.png").size(), 1u);  // still drawn
    EXPECT_NE(s->getTexture(), nullptr);
    // Once nothing shows it, the texture can go.
    s->removeFromParent();
    driver.advanceFrames(1);
    director()->getTextureCache()->removeUnusedTextures();
    // Sheet.png is the one texture this test loads, so the count must come down to nothing.
    EXPECT_EQ(director()->getTextureCache()->getTextureCount(), 0u);
}

// The screen being replaced unloads its sheets after the new one has loaded the same ones.
TEST_F(SpriteFrameCacheTest, ASheetLoadedTwiceStaysUntilBothLoadsAreRemoved) {
    // Loads are counted per plist path. Two loads and one removal leave the frames in place, and
    // the second removal drops them.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/02_Game.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/02_Game.plist"));
    cache()->removeSpriteFramesFromFile("sheets/02_Game.plist");
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheets/02_Game.plist"));
    EXPECT_NE(cache()->findFrame("Plain.png"), nullptr);
    cache()->removeSpriteFramesFromFile("sheets/02_Game.plist");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/02_Game.plist"));
    EXPECT_EQ(cache()->findFrame("Plain.png"), nullptr);
    cache()->removeSpriteFramesFromFile("sheets/02_Game.plist");  // one too many: nothing happens
    // After the surplus removal the sheet starts afresh: one load and one removal are again enough
    // to unload it.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("sheets/02_Game.plist"));
    cache()->removeSpriteFramesFromFile("sheets/02_Game.plist");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/02_Game.plist"));
}

// The cache remembers which sheet a frame name came from even after that sheet is unloaded, and
// the log line uses this to say what to load.
TEST_F(SpriteFrameCacheTest, MissingFrameNamesTheSheetToLoad) {
    enginetest::LogCatcher logs;
    cache()->addSpriteFramesWithFile("sheets/02_Game.plist");
    // Load and unload come first so that the name is known but its frame is gone.
    cache()->removeSpriteFramesFromFile("sheets/02_Game.plist");
    auto* s = stage()->addChild(Sprite::createWithSpriteFrameName("Plain.png"));
    // A missing frame still gives a sprite that can be added to the stage, just an empty one of
    // size 0 x 0.
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    ASSERT_EQ(logs.missingCount(), 1);
    EXPECT_TRUE(logs.contains("'Plain.png' (is sheets/02_Game.plist loaded?)"));
    stage()->addChild(Sprite::createWithSpriteFrameName("Plain.png"));
    EXPECT_EQ(logs.missingCount(), 1);  // once per name
    // This name was in no loaded sheet, and it gets a log line of its own because reporting once
    // is counted per name.
    Sprite::createWithSpriteFrameName("Never.png");
    EXPECT_EQ(logs.missingCount(), 2);
}

TEST_F(SpriteFrameCacheTest, BrokenOrMissingSheetsFailQuietly) {
    enginetest::LogCatcher logs;
    // The XML stops in the middle of the dictionary, so the file exists but cannot be parsed.
    enginetest::writeText(file("Broken.plist"), "<plist><dict><key>frames</key>");
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("Broken.plist"));
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("Absent.plist"));
    // One line for the unreadable file and one for the absent one.
    EXPECT_EQ(logs.missingCount(), 2);
    // A failed load leaves no partly read frames behind.
    EXPECT_EQ(cache()->getFrameCount(), 0u);
}

}  // namespace
