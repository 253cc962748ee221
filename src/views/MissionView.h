#pragma once
// The mission list: all 100 missions in a scrolling list inside the modal panel, with their
// number, their stars and, once cleared, their name.
#include <memory>
#include <string>
#include <vector>

#include "views/ModalPanel.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

class Mission : public ModalPanel {
public:
    static constexpr int kZOnTitle = 8192;
    static constexpr const char* kHidden = "？？？？？？？？？？？？？？？";
    static constexpr float kListX = 8;
    static constexpr float kListY = 268;
    static constexpr float kListWidth = 578;
    static constexpr float kListHeight = 512;
    static constexpr float kContentWidth = 562;
    static constexpr float kContentHeight = 3216;
    static constexpr uint8_t kContentOpacity = 32;
    static constexpr float kLineHeight = 32;
    // The list's window picture, ruled just outside the list, and the achievement text's
    // lines, close enough that its second line ends above the window's top rule.
    static constexpr const char* kWindowFrame = "Modalbase_List.png";
    static constexpr float kWindowY = 264;
    static constexpr float kAchievementLineHeight = 26;
    // Each column is drawn in blocks of this many lines, so no text image grows past what
    // a renderer takes in one texture, and no one block costs a frame when the list opens
    // (the blocks render over the first frames, within the labels' frame budget).
    static constexpr int kLinesPerBlock = 10;

    static std::unique_ptr<Mission> create();

    // What the title's mission button does: "SE_PAPER_OPEN", the achievement unlocks, the
    // list added to `title` at z-order 8192, then the announcement driver (so a lever just
    // unlocked is announced over the list). Returns the list (owned by `title`).
    static Mission* open(engine::Node* title);

    // The three columns, lines of missions first..last (also for the tests).
    static std::string numbersText(int first = 1, int last = 100);
    static std::string starsText(int first = 1, int last = 100);
    static std::string namesText(int first = 1, int last = 100);

    engine::ScrollView* getList() const { return list_; }
    engine::Label* getAchievementLabel() const { return achievement_; }
    // The blocks of each column, top first.
    const std::vector<engine::Label*>& getNumbers() const { return numbers_; }
    const std::vector<engine::Label*>& getStars() const { return stars_; }
    const std::vector<engine::Label*>& getNames() const { return names_; }

protected:
    void buildContents(engine::Node* panel) override;

private:
    engine::ScrollView* list_ = nullptr;
    engine::Label* achievement_ = nullptr;
    std::vector<engine::Label*> numbers_;
    std::vector<engine::Label*> stars_;
    std::vector<engine::Label*> names_;
};
