#pragma once
// The saving overlay: dims the screen, tells the player that data is being saved and takes
// every touch for 2 s, then fades out and lets touches through again. It stays in the
// scene and can be shown again.
#include <memory>
#include <string>

#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class Label;
}

class NormalIndicator : public engine::Layer {
public:
    static constexpr uint8_t kDimOpacity = 163;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kContentWidth = 578;
    static constexpr float kContentHeight = 1024;

    static std::unique_ptr<NormalIndicator> create();

    // A centred label in the overlay's type (font, size, scale, colour): the save notice
    // speaks in the same voice.
    static std::unique_ptr<engine::Label> createLabel(const std::string& text);

    // Builds everything and shows the overlay.
    bool init() override;
    void show();
    void closeSelf(float dt);
    void removeListener();

    engine::LayerColor* getDimLayer() const { return dim_; }
    engine::Node* getContent() const { return content_; }
    engine::Label* getLabel() const { return label_; }
    const std::shared_ptr<engine::EventListenerTouchOneByOne>& getTouchListener() const { return listener_; }

private:
    engine::Size winSize_;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* content_ = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
    engine::Label* label_ = nullptr;
};
