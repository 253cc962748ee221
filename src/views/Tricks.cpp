#include "views/Tricks.h"

#include <iterator>

#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/TrickData.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "platform/TrickCodes.h"
#include "ui/EventListenerGesture.h"

using namespace engine;

namespace {

// What each code of the table grants, in table order. A one-time code carries its flag in
// TrickData: readable while the reward is still to be collected, cleared when granted.
struct Grant {
    int autoTurbo;  // 0: the debug mode instead
    bool (TrickData::*available)() const;
    void (TrickData::*collect)(bool);
};
constexpr Grant kGrants[] = {
    {4000, &TrickData::getYoyaku, &TrickData::setYoyaku},
    {1000, &TrickData::getTW001, &TrickData::setTW001},
    {2000, &TrickData::getTW002, &TrickData::setTW002},
    {3000, &TrickData::getTW003, &TrickData::setTW003},
    {0, nullptr, nullptr},
};
static_assert(std::size(kGrants) == platform::trick_codes::kCodes.size());

}  // namespace

std::unique_ptr<Tricks> Tricks::create(TrickDelegate* delegate) {
    auto t = std::make_unique<Tricks>();
    t->setDelegate(delegate);
    if (!t->init()) return nullptr;
    return t;
}

bool Tricks::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    createArea();
    return true;
}

void Tricks::createArea() {
    auto area = Sprite::create();
    area->setTextureRect(Rect{0, 0, kAreaWidth, kAreaHeight});
    area->setOpacity(0);
    area->setPosition(size_.width / 2, kAreaY);
    area_ = addChild(std::move(area), kZArea, "TRICK_AREA");

    gesture_ = EventListenerGesture::create();
    gesture_->setLongTapThreshouldSeconds(kLongTapSeconds);
    gesture_->setSwipeThreshouldDistance(kSwipeDistance);
    gesture_->setTargetSprite(area_);
    gesture_->onTap = [](Vec2) { engine::trace("onTap called."); };
    gesture_->onLongTapBegan = [](Vec2) { engine::trace("onLongTapBegan called."); };
    gesture_->onLongTapEnded = [](Vec2) { engine::trace("onLongTapEnded called."); };
    gesture_->onSwipe = [this](EventListenerGesture::SwipeDirection dir, Vec2) { input(static_cast<int>(dir)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(gesture_, area_);
}

void Tricks::input(int direction) {
    if (direction < 1 || direction > 4) return;
    ++count_;
    entered_ += platform::trick_codes::kDirections[direction - 1];
    Password_Check();
}

void Tricks::Password_Check() {
    if (count_ < platform::trick_codes::kLength) return;
    const std::string entered = std::move(entered_);
    count_ = 0;
    entered_.clear();
    // The reward (RootData) and the collected flag (TrickData, saved by the delegate) land
    // together: a crash between them would let the code be collected twice.
    datastore::SavePoint set;
    const bool success = grantMatching(entered);
    if (delegate_) delegate_->InputEnd(success);
}

bool Tricks::grantMatching(const std::string& entered) {
    const auto& codes = platform::trick_codes::kCodes;
    TrickData* tricks = TrickData::getIns();
    for (size_t i = 0; i < codes.size(); ++i) {
        const Grant& g = kGrants[i];
        if (entered != codes[i]) continue;
        // A one-time code already collected does not count: the later codes are still tried.
        if (g.available && !(tricks->*g.available)()) continue;
        if (g.collect) (tricks->*g.collect)(false);
        if (g.autoTurbo > 0) RootData::getIns()->addAutoTurbo(g.autoTurbo);
        else PlayingData::getIns()->setDebug(true);
        return true;
    }
    return false;
}
