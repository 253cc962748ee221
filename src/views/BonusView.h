#pragma once
// The overlay of a bonus: the announcing hibiscus lamps (six patterns), the butterfly
// lamps, the character that lights up (Aroha), the turning beams and the labels for the
// games left and the medals gained. It darkens the screen and swallows every touch.
// It keeps no timer or game logic: the game scene drives it step by step.
#include <cstdint>
#include <memory>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

class BonusViewDelegate {
public:
    virtual ~BonusViewDelegate() = default;
    virtual void didFinishCloseBonus() {}
    virtual void didLeverOFF() {}
    virtual void CheckBonus() {}
};

class BonusView : public engine::Layer {
public:
    // Missions cleared by showing a lamp pattern 1..5 (91..95) and the butterfly lamps.
    static constexpr int kPatternMissionBase = 90;
    static constexpr int kButterflyMission = 77;
    static constexpr uint8_t kDarkOpacity = 229;
    static constexpr uint8_t kLightOpacity = 163;

    static std::unique_ptr<BonusView> create();
    bool init() override;

    void setDelegate(BonusViewDelegate* d) { delegate_ = d; }
    BonusViewDelegate* getDelegate() const { return delegate_; }

    virtual int getCoin() const { return Coin; }
    virtual void setCoin(int c) { Coin = c; }
    virtual int getGame() const { return Game; }
    virtual void setGame(int g) { Game = g; }

    // Building (init calls these in this order).
    void createBase();
    void CreateBeam();  // adds a fresh pair; the view then works on the newest
    void createChara();
    void createWakuwaku();
    void CreateLabels();
    void UpdateLabels();

    // The lamps of the announcement, pattern 0..5; any other number flashes as pattern 0.
    void createHibiscus(int pattern);
    void FlashCho();
    void animateGameLabel();
    void AnimateRotate();
    void Anm_Aroha();
    void Darkness(bool dark);
    void addCoin(int n);

    // Pieces, for the scene's tests and the screenshots.
    engine::LayerColor* getDarkLayer() const { return dark_; }
    engine::Sprite* getBeamBack() const { return beamBack_; }
    engine::Sprite* getBeamFront() const { return beamFront_; }
    engine::Sprite* getLeaf(int side) const { return side == 0 ? leafL_ : leafR_; }
    engine::Sprite* getPetal(int side) const { return side == 0 ? petalL_ : petalR_; }
    engine::Sprite* getChoLit(int side) const { return side == 0 ? choL_ : choR_; }
    engine::Sprite* getCharaLit() const { return charaLit_; }
    engine::Sprite* getCharaBurst() const { return charaBurst_; }
    engine::Label* getGameLabel() const { return gameLabel_; }
    engine::Label* getCoinLabel() const { return coinLabel_; }
    engine::Label* getGetLabel() const { return getLabel_; }

private:
    engine::Vec2 lampPos(int side) const;

    BonusViewDelegate* delegate_ = nullptr;
    int Coin = 0;
    int Game = 0;
    engine::Size size_;

    engine::LayerColor* dark_ = nullptr;
    engine::Node* container_ = nullptr;
    engine::Sprite* beamBack_ = nullptr;
    engine::Sprite* beamFront_ = nullptr;
    engine::Sprite* leafL_ = nullptr;
    engine::Sprite* leafR_ = nullptr;
    engine::Sprite* petalL_ = nullptr;
    engine::Sprite* petalR_ = nullptr;
    engine::Sprite* choL_ = nullptr;
    engine::Sprite* choR_ = nullptr;
    engine::Sprite* chara_ = nullptr;
    engine::Sprite* charaLit_ = nullptr;
    engine::Sprite* charaBurst_ = nullptr;
    engine::Label* gameLabel_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    engine::Label* getLabel_ = nullptr;
};
