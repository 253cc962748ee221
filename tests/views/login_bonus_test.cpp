// The daily login bonus: the calendar-day rule, the grant booked before anything shows,
// and the login view's timeline, touch rules and closing.
#include <gtest/gtest.h>

#include <ctime>

#include "data/HistoryData.h"
#include "data/LoginBonus.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/RootData.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "mission_fixture.h"
#include "views/LoginView.h"

using namespace engine;

namespace {

// A local wall-clock moment.
int64_t local(int year, int month, int day, int hour = 12, int minute = 0) {
    // Starts from a zeroed tm, so the seconds are 0. The year is counted from 1900 and the month
    // from 0: May 2026 becomes 126 and 4.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date. Together
    // with local time this keeps the cases right in whatever time zone the tests run.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Reads the value back from the file and not from the store in memory, so it shows what has really
// been written.
int savedInt(const std::string& path, const std::string& record, const std::string& key) {
    ValueMap root = FileUtils::getInstance()->getValueMapFromFile(path);
    ValueMap r = root[record].asValueMap();
    return r[key].asInt();
}

// What the title does with the view's report.
struct Title : LoginDelegate {
    int closed = 0;
    // Counts the reports and then runs the login mission check, so a mission earned by the grant
    // is cleared after the view has closed.
    void LoginClosed() override {
        ++closed;
        MissionChecker::CheckLogin();
    }
};

TEST(LoginDayRule, ComparesLocalCalendarDatesOnly) {
    struct Case {
        const char* what;
        int64_t last, now;
        bool due;
    };
    // A bonus is due when the local date of now is later than that of the last grant; elapsed time
    // plays no part. Two minutes across midnight are enough, while 23 h 58 min within one day are
    // not. From 27 February to 1 March the day number falls from 27 to 1, so comparing days
    // without months would go wrong. A clock set back grants nothing.
    const Case cases[] = {
        {"23:59 yesterday, 00:01 today", local(2026, 5, 9, 23, 59), local(2026, 5, 10, 0, 1), true},
        {"earlier the same day", local(2026, 5, 10, 0, 1), local(2026, 5, 10, 23, 59), false},
        {"the same moment", local(2026, 5, 10), local(2026, 5, 10), false},
        {"31 December, 1 January", local(2026, 12, 31, 22), local(2027, 1, 1, 8), true},
        {"last day of a month, first of the next", local(2026, 4, 30), local(2026, 5, 1), true},
        {"clock set back a day", local(2026, 3, 1), local(2026, 2, 28), false},
        {"clock set back a year", local(2027, 1, 1), local(2026, 12, 31), false},
        {"a later day of an earlier month", local(2026, 2, 27), local(2026, 3, 1), true},
        {"never granted", 0, local(2026, 5, 10), true},
    };
    for (const Case& c : cases) EXPECT_EQ(LoginBonus::isOneDayCourse(c.last, c.now), c.due) << c.what;
}

class LoginBonusTest : public overlaytest::OverlayTest {};

TEST_F(LoginBonusTest, FirstTitleOfEachDayGrantsOnceAndSavesAtOnce) {
    // The clock is fixed, so the grant's date does not depend on when the test runs, and the
    // stored login moment can be compared exactly.
    Clock::setUnixTime(local(2026, 6, 1, 9));
    ASSERT_TRUE(LoginBonus::grantIfDue());
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 500);
    EXPECT_EQ(HistoryData::getIns()->getAllLoginDays(), 1);
    EXPECT_EQ(HistoryData::getIns()->getLoginDay(), local(2026, 6, 1, 9));
    // Written before anything is shown: leaving now neither loses it nor grants it twice.
    EXPECT_EQ(savedInt(RootData::getIns()->getFilePath(), "data_0", "AUTOTURBO"), 500);
    EXPECT_EQ(savedInt(HistoryData::getIns()->getFilePath(), "data_0", "ALLLOGINDAYS"), 1);
    reload();

    // Same date, nearly 15 hours later and after the reload: still no second grant.
    Clock::setUnixTime(local(2026, 6, 1, 23, 59));
    EXPECT_FALSE(LoginBonus::grantIfDue());
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 500);

    // Two minutes later the date has changed, so another 500 is added to make 1000, and the day
    // count goes to 2.
    Clock::setUnixTime(local(2026, 6, 2, 0, 1));
    EXPECT_TRUE(LoginBonus::grantIfDue());
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 1000);
    EXPECT_EQ(HistoryData::getIns()->getAllLoginDays(), 2);
}

TEST_F(LoginBonusTest, CheckShowsTheViewOnlyWhenGranted) {
    Title title;
    LoginView* view = LoginView::checkLogin(host_, &title);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), LoginView::kZOnTitle);
    EXPECT_EQ(view->getParent(), host_);
    // The first check has already booked today's grant, so the second returns no view and the
    // total stays at 500.
    EXPECT_EQ(LoginView::checkLogin(host_, &title), nullptr);
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 500);
}

TEST_F(LoginBonusTest, ViewTimelineAndCloseButtonLockedFor2_3s) {
    addButtonBelow();
    Title title;
    LoginView* view = LoginView::checkLogin(host_, &title);
    ASSERT_NE(view, nullptr);
    // The labels are looked up by name. A missing one, or a node of another type, comes back null
    // and is caught by the assertion before it is used.
    auto* heading1 = dynamic_cast<Label*>(view->getPanel()->getChildByName("Label1_LV"));
    auto* heading2 = dynamic_cast<Label*>(view->getPanel()->getChildByName("Label2_LV"));
    auto* text1 = dynamic_cast<Label*>(view->getBar()->getChildByName("text_LV"));
    auto* text2 = dynamic_cast<Label*>(view->getBar()->getChildByName("text_LV2"));
    ASSERT_TRUE(heading1 && heading2 && text1 && text2);
    EXPECT_EQ(view->getBar()->getName(), "BG_LV");
    EXPECT_EQ(text1->getString(), "「オートターボ x 500回」");
    EXPECT_EQ(heading2->getString(), "LOGIN BONUS");
    for (Node* n : {static_cast<Node*>(heading1), static_cast<Node*>(heading2), static_cast<Node*>(text1),
                    static_cast<Node*>(text2), static_cast<Node*>(view->getCloseButton())})
        EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FALSE(view->getCloseButton()->isEnabled());

    // The steps add up to 1.0, 1.25, 1.8 and 2.6 s from opening. The checks on either side place
    // the login sound between 1.0 and 1.25 s.
    driver->advance(1.0f);
    EXPECT_EQ(view->getDim()->getOpacity(), LoginView::kDimOpacity);
    EXPECT_EQ(countOf("SE_LOGIN"), 0);
    driver->advance(0.25f);
    EXPECT_EQ(countOf("SE_LOGIN"), 1);
    driver->advance(0.55f);  // 1.8 s: bar open, headings on their way up
    EXPECT_EQ(view->getDim()->getOpacity(), LoginView::kDimOpacityLit);
    EXPECT_FLOAT_EQ(view->getBar()->getScaleX(), 1);
    EXPECT_EQ(heading1->getOpacity(), 255);

    // Pressing anywhere before 2.3 s does nothing, close button included.
    driver->tap(worldOf(view->getCloseButton()));
    // A tap near the corner, away from the button, is swallowed as well: it neither closes the
    // view nor reaches the button beneath.
    driver->tap({20, 20});
    EXPECT_FALSE(view->isClosing());
    EXPECT_EQ(belowPresses, 0);

    driver->advance(0.8f);  // 2.6 s
    EXPECT_TRUE(view->getCloseButton()->isEnabled());
    EXPECT_EQ(text1->getOpacity(), 255);
    EXPECT_EQ(text2->getOpacity(), 255);
    EXPECT_EQ(view->getCloseButton()->getOpacity(), 255);
    // By now the bar and the first heading have dropped to kFaded, while the texts and the close
    // button stand at full opacity.
    EXPECT_EQ(view->getBar()->getOpacity(), LoginView::kFaded);
    EXPECT_EQ(heading1->getOpacity(), LoginView::kFaded);
    EXPECT_NEAR(heading1->getPositionY(), 628, 1);
    EXPECT_NEAR(heading2->getPositionY(), 600, 1);
    EXPECT_EQ(title.closed, 0);
}

TEST_F(LoginBonusTest, ClosingFadesRemovesAndReportsOnce) {
    HistoryData::getIns()->setAllLoginDays(2);  // today's grant makes it 3: mission 11
    Title title;
    LoginView* view = LoginView::checkLogin(host_, &title);
    // Past the 2.3 s lock, so the close button takes the press.
    driver->advance(2.5f);
    press(view->getCloseButton());
    EXPECT_TRUE(view->isClosing());
    EXPECT_FALSE(view->getCloseButton()->isEnabled());
    // Closing again while the fade runs must not start it over or bring a second report.
    view->CloseSelf();
    driver->advance(0.2f);
    EXPECT_EQ(title.closed, 0);
    // At 0.2 s the dim has begun to fade but nothing is reported yet. The report and the removal
    // come by 0.35 s.
    EXPECT_LT(view->getDim()->getOpacity(), 204);
    driver->advance(0.15f);
    EXPECT_EQ(title.closed, 1);
    EXPECT_FALSE(onStage(view));
    // Shows the whole chain: the grant raises the days to 3, closing calls LoginClosed, and the
    // check made there clears mission 11.
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(11));
    // A further second gives a late second report the chance to appear.
    driver->advance(1.0f);
    EXPECT_EQ(title.closed, 1);
}

}  // namespace
