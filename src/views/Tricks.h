#pragma once
// The hidden-code area of the title: an invisible 768 x 512 patch where ten swipes in a
// row are read as a code. A matching code grants its reward (the one-time ones only while
// not yet collected); every tenth swipe ends the input and tells the delegate how it went.
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"

namespace engine {
class Sprite;
}
class EventListenerGesture;

class TrickDelegate {
public:
    virtual ~TrickDelegate() = default;
    // After every tenth swipe: whether a code matched and granted its reward.
    virtual void InputEnd(bool success) {}
};

class Tricks : public engine::Layer {
public:
    static constexpr float kAreaWidth = 768;
    static constexpr float kAreaHeight = 512;
    static constexpr float kAreaY = 734;
    static constexpr int kZArea = 2;
    static constexpr float kLongTapSeconds = 0.5f;
    static constexpr float kSwipeDistance = 50;

    static std::unique_ptr<Tricks> create(TrickDelegate* delegate);
    bool init() override;  // records the window size, createArea
    void setDelegate(TrickDelegate* d) { delegate_ = d; }

    void createArea();
    // One swipe, by direction code (1 up, 2 down, 3 left, 4 right); others are ignored.
    void input(int direction);
    // At the tenth swipe: match, grant, reset the input, tell the delegate.
    void Password_Check();

    // For the tests.
    int getCount() const { return count_; }
    const std::string& getEntered() const { return entered_; }
    engine::Sprite* getArea() const { return area_; }
    EventListenerGesture* getGesture() const { return gesture_.get(); }

private:
    // The first code of the table that matches and may still be granted, granted; false if none.
    bool grantMatching(const std::string& entered);

    TrickDelegate* delegate_ = nullptr;
    engine::Size size_;
    int count_ = 0;
    std::string entered_;
    engine::Sprite* area_ = nullptr;
    std::shared_ptr<EventListenerGesture> gesture_;
};
