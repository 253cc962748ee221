#pragma once
// The three reels of a bonus. No reel strips with stop positions: each reel is a looping
// strip of blurred pictures standing for the spin, plus one stop symbol that drops into the
// reel window when the reel stops. The symbols shown are set per game from its role.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/node/Layer.h"

namespace engine {
class ClippingNode;
class Node;
class Sprite;
}  // namespace engine

class ReelPanelDelegate {
public:
    virtual ~ReelPanelDelegate() = default;
    // Reel stops reach the scene from the stop buttons; the panel never calls this one.
    virtual void Stop(int reel) {}
    // The reset of ReelReset() has finished: the next bonus game may start.
    virtual void didResetReel() {}
};

class ReelPanel : public engine::Layer {
public:
    static constexpr int kReelCount = 3;
    // The reel window (in panel space: lower left at (width/2 - 288, 320)).
    static constexpr float kWindowWidth = 576;
    static constexpr float kWindowHeight = 112;
    static constexpr float kWindowBottom = 320;
    static constexpr int kWindowZ = 8000;
    static constexpr int kSymbolZ = 128;
    static constexpr float kReelSpacing = 184;
    // A stop symbol rests at height/2 - 53 above the window and drops 83 into it.
    static constexpr float kSymbolRestOffset = -53;
    static constexpr float kDropDistance = 83;
    static constexpr float kDropTime = 0.24f;
    static constexpr float kDropPeriod = 0.64f;
    static constexpr float kResetDistance = 100;
    static constexpr float kResetTime = 0.06f;
    // Spin strips: 9 pictures 98 apart; the strip loops by 7 of them.
    static constexpr int kStripPictures = 9;
    static constexpr float kStripPitch = 98;
    static constexpr float kStripLoop = 686;
    static constexpr float kStripLoopTime = 0.39f;
    static constexpr float kStripWidth = 184;
    static constexpr float kStripHeight = 882;
    static constexpr float kStripCentreY = 662;
    static constexpr uint8_t kStripOpacity = 200;

    // Builds and starts the entrance; null only when the layer cannot initialise.
    static std::unique_ptr<ReelPanel> create();
    ReelPanel();
    ~ReelPanel() override;
    bool init() override;

    void setDelegate(ReelPanelDelegate* d) { delegate_ = d; }
    ReelPanelDelegate* getDelegate() const { return delegate_; }

    // Stores the role and, for a role of the table, sets the three stop symbols.
    void setRole(std::string_view role);
    const std::string& getRole() const { return role_; }

    // 0 left, 1 centre, 2 right: the symbol drops in and the strip fades out; else nothing.
    void Stop(int reel);
    // Drops one stop symbol in (0..2) or all three (any other value).
    void Bound(int reel);
    // The strips flash at full opacity and fade out at once.
    void QuicklyINOUT();
    // The strips fade back in: the reels spin.
    void resumeReel();
    // The symbols leave the window; didResetReel() follows 0.06 s later.
    void ReelReset();

    // The frame name of a reel's stop symbol for a role ("Image_Reel_SEVEN.png"), or empty
    // for an identifier outside the table.
    static std::string symbolFrameFor(std::string_view role, int reel);

    // Pieces, for the scene's tests and the screenshots.
    engine::ClippingNode* getWindow() const { return window_; }
    engine::Sprite* getStopSymbol(int reel) const;
    engine::Sprite* getSpinStrip(int reel) const;
    float reelX(int reel) const;
    float symbolRestY() const;

private:
    void createWindow();
    void createSymbols();
    void createStrips();

    ReelPanelDelegate* delegate_ = nullptr;
    std::string role_;
    engine::ClippingNode* window_ = nullptr;
    std::array<engine::Sprite*, kReelCount> symbols_{};
    std::array<engine::Sprite*, kReelCount> strips_{};
};
