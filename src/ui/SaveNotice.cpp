#include "ui/SaveNotice.h"

#include <climits>

#include "data/SaveHealth.h"
#include "engine/files/SaveFolderLock.h"
#include "engine/files/SaveSet.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "ui/NormalIndicator.h"

namespace {

constexpr float kTopMargin = 96;  // clear of the counter's top edge
constexpr const char* kWatchKey = "SaveNotice.watch";

// What this session has told the player.
struct Shown {
    int session = 0;
    bool failed = false;
    bool worksAgain = false;
    bool notOwned = false;  // told that another copy owns the saves
    size_t unreadable = 0;
    int successesAtFailure = 0;
    int failuresTold = 0;  // failures already explained by a notice of their own cause
    SaveNotice::Kind current = SaveNotice::Kind::SaveFailed;
    float left = 0;  // seconds the current notice still has to show
};
Shown& shown() {
    static Shown s;
    return s;
}

}  // namespace

const char* SaveNotice::textFor(Kind kind) {
    switch (kind) {
    case Kind::SaveFailed: return "データを保存できませんでした\n保存先の空き容量や書き込みの許可を確かめてください\n次の保存で、もう一度試みます";
    case Kind::SavingWorksAgain: return "データを保存できるようになりました";
    case Kind::Unreadable:
        return "保存データを読み込めませんでした\nファイルはそのまま残し、上書きしません\n読めるようになるまで、遊んだ内容は保存されません";
    case Kind::NotOwned: {
        const std::string& why = engine::files::savesNotOwnedReason();
        return why.empty() ? engine::files::kFolderHeldText : why.c_str();
    }
    }
    return "";
}

std::unique_ptr<SaveNotice> SaveNotice::create(Kind kind, float holdSeconds) {
    auto n = std::make_unique<SaveNotice>();
    n->init(kind, holdSeconds);
    return n;
}

bool SaveNotice::init(Kind kind, float holdSeconds) {
    kind_ = kind;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    setCascadeOpacityEnabled(true);
    setOpacity(0);

    box_ = addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kBoxOpacity}, kBoxWidth, kBoxHeight));
    box_->setCascadeOpacityEnabled(true);
    // Leaves 96 points above the box: in a window 1024 high it reaches from 796 to 928.
    box_->setPosition((win.width - kBoxWidth) / 2, win.height - kTopMargin - kBoxHeight);

    auto label = NormalIndicator::createLabel(textFor(kind));
    label->setPosition(kBoxWidth / 2, kBoxHeight / 2);
    label_ = box_->addChild(std::move(label));

    // RemoveSelf ends the sequence because check() shows nothing new while a child named kName is
    // in the scene.
    runAction(engine::Sequence::create(engine::FadeTo::create(kFadeSeconds, 255), engine::DelayTime::create(holdSeconds),
                                       engine::FadeTo::create(kFadeSeconds, 0), engine::RemoveSelf::create()));
    return true;
}

void SaveNotice::watch() {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // Only the address matters: with the key it identifies the timer. Being static it stays the
    // same, so a second watch() replaces the timer and does not add one.
    static const int target = 0;
    scheduler->unschedule(kWatchKey, &target);
    scheduler->schedule([](float dt) { check(dt); }, &target, 0.0f, false, kWatchKey);
}

void SaveNotice::check(float dt) {
    const datastore::SaveHealth& h = datastore::saveHealth();
    Shown& s = shown();
    if (s.session != h.session) s = Shown{h.session};
    s.left -= dt;
    const bool owned = engine::files::savesOwned();
    // A copy without its saves fails every save, and a file held back fails every save point
    // it is in: their own notices say so, a failure notice after each would only repeat it.
    if (!owned || !h.unreadable.empty()) s.failuresTold = h.failures;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->isTransition()) return;
    if (scene->getChildByName(kName)) return;  // one at a time; the next waits
    if (s.left > kFadeSeconds) {
        // The screen changed under the notice: the new one shows it for its whole time, so
        // it is never seen for only the moment left of it.
        s.left = kShowSeconds + 2 * kFadeSeconds;
        scene->addChild(create(s.current), INT_MAX, kName);
        return;
    }
    Kind kind;
    if (!owned && !s.notOwned) {
        s.notOwned = true;
        kind = Kind::NotOwned;
    } else if (owned && s.notOwned) {
        // This copy took the saves over.
        s.notOwned = false;
        kind = Kind::SavingWorksAgain;
    } else if (h.unreadable.size() > s.unreadable) {
        s.unreadable = h.unreadable.size();
        kind = Kind::Unreadable;
    } else if (h.failing && !s.failed && h.failures > s.failuresTold) {
        s.failed = true;
        s.successesAtFailure = h.successes;
        kind = Kind::SaveFailed;
    } else if (s.failed && !s.worksAgain && !h.failing && h.successes > s.successesAtFailure) {
        s.worksAgain = true;
        kind = Kind::SavingWorksAgain;
    } else {
        return;
    }
    // Above everything, the saving overlay included.
    s.current = kind;
    s.left = kShowSeconds + 2 * kFadeSeconds;
    scene->addChild(create(kind), INT_MAX, kName);
}
