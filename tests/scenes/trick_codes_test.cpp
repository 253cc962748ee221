// The hidden codes: the table's rules, ten swipes on the title's upper half, each code's
// grant (once, or every time for the debug mode) and the title's answer.
#include <string>
#include <string_view>
#include <vector>

#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/TrickData.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Sprite.h"
#include "platform/TrickCodes.h"
#include "title_fixture.h"
#include "ui/EventListenerGesture.h"
#include "views/MissionPop.h"
#include "views/MissionView.h"
#include "views/Tricks.h"

using engine::Vec2;
namespace codes = platform::trick_codes;

namespace {

// Direction codes (1 up, 2 down, 3 left, 4 right) of a code's characters.
std::vector<int> directions(std::string_view code) {
    // Takes one direction at a time off the front of the text by comparing it with the four known
    // characters. These are three UTF-8 bytes each, so the text is cut by the matched size and not
    // byte by byte: "上下" gives {1, 2}.
    std::vector<int> out;
    while (!code.empty()) {
        bool found = false;
        for (int d = 0; d < 4; ++d) {
            // substr() shortens the count when less text is left, so a cut-off last character
            // simply matches nothing.
            if (code.substr(0, codes::kDirections[d].size()) == codes::kDirections[d]) {
                out.push_back(d + 1);
                code.remove_prefix(codes::kDirections[d].size());
                found = true;
                break;
            }
        }
        // Text that is no direction empties the whole result, so that a partly readable code
        // cannot pass for a shorter one.
        if (!found) return {};
    }
    return out;
}

// A code no entry of the table equals: the first code with its last swipe turned round.
std::vector<int> wrongCode() {
    std::vector<int> d = directions(codes::kCodes[0]);
    // A last swipe up becomes down and any other becomes up, so the result always differs from the
    // first code. back() needs that code to be readable, as directions() returns an empty list
    // otherwise.
    d.back() = d.back() == 1 ? 2 : 1;
    return d;
}

TEST(TrickCodeTable, CodesAreTenDirectionsAndAllDiffer) {
    struct Case {
        std::string_view text;
        bool code;
    };
    // The bad cases cover a wrong count as well as a wrong byte length: the one cut short has nine
    // characters and two bytes, 29 bytes instead of 30.
    const Case cases[] = {
        {"上上上上上下下下下下", true},
        {"左右左右左右左右左右", true},
        {"上上上上上下下下下", false},      // nine
        {"上上上上上下下下下下上", false},  // eleven
        {"上上上上上下下下下x", false},     // not a direction
        {"上上上上上下下下下\xE4\xB8", false},  // a character cut short
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(codes::isCode(c.text), c.code) << c.text;

    for (size_t i = 0; i < codes::kCodes.size(); ++i) {
        // Decodes each entry with this file's own directions(), so the table is checked
        // independently of isCode().
        EXPECT_EQ(directions(codes::kCodes[i]).size(), 10u) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(codes::kCodes[i], codes::kCodes[j]);
    }
}

// Starts each test on the title with no sounds recorded. Codes can be entered in two ways: enter()
// and enterCode() hand directions straight to Tricks, while swipe() drags a finger through the
// driver and so also passes the gesture recognition.
class TrickTest : public titletest::TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        launchToTitle();
        tricks = title()->getTricks();
        ASSERT_NE(tricks, nullptr);
        // Drops what the launch played, so that sounds() holds only the answers to the codes.
        clearSounds();
    }
    void enter(const std::vector<int>& dirs) {
        for (int d : dirs) tricks->input(d);
    }
    void enterCode(size_t i) { enter(directions(codes::kCodes[i])); }

    // One finger moved by `by` from the middle of the area, in small steps.
    void swipe(Vec2 by, Vec2 from = {384, Tricks::kAreaY}) { driver->drag(from, from + by, 8); }
    // Turns a direction code into a movement of length d; y grows upwards, so up is positive.
    static Vec2 along(int dir, float d) {
        switch (dir) {
            case 1: return {0, d};
            case 2: return {0, -d};
            case 3: return {-d, 0};
            default: return {d, 0};
        }
    }

    Tricks* tricks = nullptr;
};

TEST_F(TrickTest, TheAreaIsAnInvisibleBlankSpriteOverTheUpperHalf) {
    EXPECT_EQ(tricks->getParent(), title());
    EXPECT_EQ(tricks->getLocalZOrder(), TitleScene::kZTricks);
    engine::Sprite* area = tricks->getArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getOpacity(), 0);
    EXPECT_EQ(area->getLocalZOrder(), Tricks::kZArea);
    const engine::Rect box = EventListenerGesture::targetBox(*area);
    EXPECT_FLOAT_EQ(box.getMinX(), 0);
    EXPECT_FLOAT_EQ(box.getMaxX(), 768);
    // The area is centred on y 734 and 512 high, so it spans 478 to 990. The swipe test relies on
    // the lower edge.
    EXPECT_FLOAT_EQ(box.getMinY(), 734 - 256);
    EXPECT_FLOAT_EQ(box.getMaxY(), 734 + 256);
    EXPECT_FLOAT_EQ(tricks->getGesture()->getSwipeThreshouldDistance(), 50);
    EXPECT_FLOAT_EQ(tricks->getGesture()->getLongTapThreshouldSeconds(), 0.5f);
}

TEST_F(TrickTest, NineSwipesDoNothingAndTheTenthAlwaysEndsTheInput) {
    const int turbo = RootData::getIns()->getAutoTurbo();
    std::vector<int> code = directions(codes::kCodes[1]);
    enter({code.begin(), code.end() - 1});
    EXPECT_EQ(tricks->getCount(), 9);
    // Nine characters of three bytes each make the 27 bytes compared here.
    EXPECT_EQ(tricks->getEntered(), std::string(codes::kCodes[1]).substr(0, 27));
    EXPECT_TRUE(sounds().empty());

    enter({0, 5, -1});  // not directions: not counted
    EXPECT_EQ(tricks->getCount(), 9);

    // Picks a direction that differs from the code's real last one, whatever that is.
    tricks->input(code.back() == 1 ? 2 : 1);  // a wrong tenth
    EXPECT_EQ(tricks->getCount(), 0);
    EXPECT_TRUE(tricks->getEntered().empty());
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_FAILURE"});
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), turbo);

    // The next ten start afresh.
    clearSounds();
    enterCode(1);
    // Only the first sound is compared, because a success also achieves mission 99 and its
    // announcement can add sounds.
    EXPECT_EQ(sounds().front(), "SE_SUCCESS");
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), turbo + 1000);
}

TEST_F(TrickTest, EachCodeGrantsOnceExceptTheDebugCodeWhichWorksEveryTime) {
    struct Case {
        int turbo;  // 0: the debug mode
        // Reads whether the reward is still open: true before it is collected, false afterwards.
        // Null for the debug code, which has no such flag.
        bool (TrickData::*flag)() const;
    };
    // Must stay in the order of codes::kCodes, since one index picks both the case and the code
    // entered.
    const Case cases[] = {
        {4000, &TrickData::getYoyaku},
        {1000, &TrickData::getTW001},
        {2000, &TrickData::getTW002},
        {3000, &TrickData::getTW003},
        {0, nullptr},
    };
    TrickData* flags = TrickData::getIns();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i + 1);
        if (c.flag) {
            EXPECT_TRUE((flags->*c.flag)());
        }
        // Taken anew for each code, because the rewards add up over the loop: the second code
        // starts 4000 higher than the first did.
        const int before = RootData::getIns()->getAutoTurbo();

        clearSounds();
        enterCode(i);
        EXPECT_EQ(sounds().front(), "SE_SUCCESS");
        EXPECT_EQ(RootData::getIns()->getAutoTurbo(), before + c.turbo);
        if (c.flag) {
            EXPECT_FALSE((flags->*c.flag)());
        } else {
            EXPECT_TRUE(PlayingData::getIns()->getDebug());
        }

        // Again: a collected reward is refused, the debug code succeeds.
        clearSounds();
        enterCode(i);
        EXPECT_EQ(sounds().front(), c.flag ? "SE_FAILURE" : "SE_SUCCESS");
        // Still a single reward above `before`, so the second entry added nothing.
        EXPECT_EQ(RootData::getIns()->getAutoTurbo(), before + c.turbo);
    }
}

TEST_F(TrickTest, ASuccessIsSavedAchievesMission99AndIsAnnounced) {
    // Index 2 is the third code, the one whose flag is TW002.
    enterCode(2);
    bool ok = false;
    // Reads the file itself instead of asking TrickData, which would answer from memory even if
    // nothing had been saved.
    const engine::ValueMap saved = engine::FileUtils::getInstance()->getValueMapFromFile(TrickData::getIns()->getFilePath(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(saved.count("TW002"));
    EXPECT_FALSE(saved.at("TW002").asBool());
    // The other rewards must stay open when one is collected.
    EXPECT_TRUE(saved.at("TW001").asBool());
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(99));

    // Runs a frame without letting time pass, so that the popup is on the running scene before the
    // search.
    driver->step(0);
    MissionPop* pop = nullptr;
    for (engine::Node* n : driver->runningScene()->getChildren())
        if (auto* p = dynamic_cast<MissionPop*>(n)) pop = p;
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getNum(), 99);

    // A wrong code changes nothing and achieves nothing.
    clearSounds();
    enter(wrongCode());
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_FAILURE"});
}

TEST_F(TrickTest, SwipesOnTheAreaEnterTheCode) {
    const int turbo = RootData::getIns()->getAutoTurbo();
    // Exactly the threshold is no swipe, nor is one that starts below the area.
    swipe({50, 0});
    // Starts at y 470, 8 below the area's lower edge of 478, and ends inside it. At 80 it is long
    // enough, so only its starting point rules it out.
    swipe({0, 80}, {384, 470});
    EXPECT_EQ(tricks->getCount(), 0);
    swipe({51, 0});
    EXPECT_EQ(tricks->getCount(), 1);
    EXPECT_EQ(tricks->getEntered(), "右");
    swipe({-70, 0});  // nine wrong so far is still input
    EXPECT_EQ(tricks->getCount(), 2);
    // Eight more after the two already counted make ten, which ends the input as a wrong code.
    for (int i = 2; i < 10; ++i) swipe({0, 60});
    EXPECT_EQ(tricks->getCount(), 0);
    EXPECT_TRUE(played("SE_FAILURE"));

    clearSounds();
    // The same code as enterCode(0), but through real touches; 80 is above the threshold of 50 in
    // every direction.
    for (int d : directions(codes::kCodes[0])) swipe(along(d, 80));
    EXPECT_TRUE(played("SE_SUCCESS"));
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), turbo + 4000);
}

TEST_F(TrickTest, TapsAndLongTapsOnlyWriteTheirTraceLines) {
    std::vector<std::string> lines;
    // Replaces the fixture's log sink, so lines about missing assets are still passed to missing_,
    // which TearDown expects to be empty.
    engine::setLogSink([&](const std::string& line, bool missing) {
        if (missing) missing_.push_back(line);
        lines.push_back(line);
    });
    driver->tap({384, 734});
    driver->touchDown({384, 734});
    // Holds longer than the 0.5 s long-tap threshold, so the touch counts as a long tap and writes
    // no "onTap" line on release.
    driver->advance(0.6f);
    driver->touchUp({384, 734});
    EXPECT_EQ(lines, (std::vector<std::string>{"onTap called.", "onLongTapBegan called.", "onLongTapEnded called."}));
    EXPECT_EQ(tricks->getCount(), 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(TrickTest, AScreenOpenOverTheTitleTakesTheSwipes) {
    Mission::open(title());
    driver->advance(1.0f);
    // This swipe would count on the bare title, as it starts in the middle of the area and is
    // longer than 50.
    swipe({0, 80});
    EXPECT_EQ(tricks->getCount(), 0);
}

}  // namespace
