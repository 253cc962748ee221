// Labels share a per-frame budget of text rendering: a screen of many new texts renders
// them over a few frames, each label drawing its old image until its turn.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Text that takes 2 ms to render, like a block of Japanese lines.
class SlowText : public NullGraphicsBackend {
public:
    TextImage renderText(const TextRequest& r) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (std::chrono::steady_clock::now() < until) {
        }
        return NullGraphicsBackend::renderText(r);
    }
};

class LabelBudgetTest : public EngineTest {
protected:
    void SetUp() override {
        saved_ = Label::getFrameTextBudget();
        Director::getInstance()->setGraphicsBackend(&slow_);
    }
    void TearDown() override {
        Label::setFrameTextBudget(saved_);
        Director::getInstance()->setGraphicsBackend(&driver.backend());
    }
    std::vector<Label*> labels(int n, const std::string& prefix) {
        std::vector<Label*> v;
        for (int i = 0; i < n; ++i) {
            auto* l = stage()->addChild(Label::createWithTTF(prefix + std::to_string(i), "f.ttf", 20));
            l->setAnchorPoint({0, 1});
            l->setPosition(10, 1000 - 30.0f * i);
            v.push_back(l);
        }
        return v;
    }
    int drawn(const std::string& text) { return int(slow_.recorder().findByTexture("text:" + text).size()); }

    SlowText slow_;
    double saved_ = 0;
};

TEST_F(LabelBudgetTest, ManyChangedTextsSpreadOverFramesKeepingTheirOldImages) {
    Label::setFrameTextBudget(0);
    std::vector<Label*> v = labels(8, "old");
    driver.advanceFrames(1);
    for (Label* l : v) EXPECT_EQ(l->getRenderCount(), 1);

    Label::setFrameTextBudget(5);
    for (size_t i = 0; i < v.size(); ++i) v[i]->setString("new" + std::to_string(i));
    driver.advanceFrames(1);
    int done = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string n = std::to_string(i);
        if (v[i]->isRenderPending()) {
            // Still drawn, with the old text, where it was.
            EXPECT_EQ(drawn("old" + n), 1) << i;
            EXPECT_EQ(drawn("new" + n), 0) << i;
        } else {
            ++done;
            EXPECT_EQ(drawn("new" + n), 1) << i;
        }
    }
    EXPECT_GE(done, 1);  // the first text of a frame always renders
    EXPECT_LE(done, 4);  // 2 ms each against 5 ms, with room for a slow clock
    driver.advanceFrames(8);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_FALSE(v[i]->isRenderPending()) << i;
        EXPECT_EQ(v[i]->getRenderCount(), 2) << i;
        EXPECT_EQ(drawn("new" + std::to_string(i)), 1) << i;
    }
}

TEST_F(LabelBudgetTest, AskingForTheSizeRendersAtOnceAndNoBudgetRendersAllInOneFrame) {
    Label::setFrameTextBudget(1);
    std::vector<Label*> v = labels(4, "t");
    driver.advanceFrames(1);
    ASSERT_TRUE(v[3]->isRenderPending());
    EXPECT_GT(v[3]->getContentSize().width, 0);  // a layout needs it now
    EXPECT_FALSE(v[3]->isRenderPending());

    Label::setFrameTextBudget(0);
    std::vector<Label*> more = labels(6, "u");
    driver.advanceFrames(1);
    for (Label* l : more) EXPECT_FALSE(l->isRenderPending());
}

}  // namespace
