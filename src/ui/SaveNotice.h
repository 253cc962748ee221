#pragma once
// A short notice over whatever screen is up, in the saving overlay's look, when saving goes
// wrong: the first time a save fails this session, when saving works again after that, when
// a save file is there but cannot be read (nothing is saved until it can be), and when
// another copy of the game owns the saves (this one plays without saving). It takes no
// touches: play goes on. A screen change shows it again, whole, on the new screen.
// watch() hooks the check into the frame loop once, at start-up.
#include <memory>

#include "engine/node/Layer.h"

namespace engine {
class Label;
}

class SaveNotice : public engine::Layer {
public:
    enum class Kind { SaveFailed, SavingWorksAgain, Unreadable, NotOwned };

    static constexpr const char* kName = "SaveNotice";
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kBoxWidth = 640;
    static constexpr float kBoxHeight = 132;
    static constexpr uint8_t kBoxOpacity = 200;

    // holdSeconds: how long it stays before fading out.
    static std::unique_ptr<SaveNotice> create(Kind kind, float holdSeconds = kShowSeconds);
    static const char* textFor(Kind kind);

    bool init(Kind kind, float holdSeconds = kShowSeconds);
    Kind getKind() const { return kind_; }
    engine::LayerColor* getBox() const { return box_; }
    engine::Label* getLabel() const { return label_; }

    // Checks every frame from now on; safe to call again.
    static void watch();
    // One check, dt seconds after the last: shows the notice that is due over the running
    // scene, or carries the one showing over to a screen that has just replaced its own.
    static void check(float dt = 0);

private:
    Kind kind_ = Kind::SaveFailed;
    engine::LayerColor* box_ = nullptr;
    engine::Label* label_ = nullptr;
};
