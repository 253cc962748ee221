#pragma once
// The 4 s banner that announces one cleared mission (white bar, "No.%03d", black name) or
// one unlocked auto lever (red bar, white text, no number), then tells its delegate and
// removes itself.
#include <memory>
#include <string>

#include "data/MissionPopDelegate.h"
#include "engine/base/Types.h"
#include "engine/files/Value.h"
#include "engine/node/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

class MissionPop : public engine::Layer {
public:
    static constexpr const char* kChara = "Chara_Banzai.png";
    // Behind the white number, which stands above the band over whatever the screen shows.
    static constexpr const char* kNumberPlate = "Mission_Pop_Plate.png";
    static constexpr float kPlateRight = -112;  // from the centre, like the number's corner
    static constexpr float kPlateBottom = 30;
    static constexpr float kBandWidth = 768;
    static constexpr float kBarWidth = 1168;
    static constexpr float kBarHeight = 80;
    static constexpr uint8_t kBandOpacity = 229;
    static constexpr float kCharaShiftX = 200;
    static constexpr float kCharaScale = 0.5f;
    static constexpr float kNumberShiftX = -120;
    static constexpr float kNumberShiftY = 32;
    static constexpr float kTextShiftX = -40;
    // The widest a line of the text may be on screen: the text drifts right while the
    // character still cheers beside it, and stays clear of it until it has half faded.
    // Longer texts break into two lines, and shrink when two are not enough.
    static constexpr float kTextMaxWidth = 300;
    static constexpr float kTextLineHeight = 52;  // at the label's size 48, drawn at 0.5
    static constexpr uint8_t kMissionTextOpacity = 178;
    static constexpr float kLifetime = 4.0f;  // the text's 2.5 s drift + 1.5 s wait

    // A popup the size of the visible screen.
    static std::unique_ptr<MissionPop> create();
    // Ready-made popups for the announcement driver: numbers and text set, delegate set,
    // banner built and started (its movements run once it is on the scene).
    static std::unique_ptr<MissionPop> createMission(int num, const engine::ValueMap& entry, MissionPopDelegate* d);
    static std::unique_ptr<MissionPop> createLever(int kind, MissionPopDelegate* d);
    // The lever texts: "オートレバー３解放！" (2) .. "オートレバー100解放！" (5); empty otherwise.
    static std::string leverText(int kind);

    bool init() override;

    int getNum() const { return Num; }
    void setNum(int n) { Num = n; }
    int getLeverNum() const { return LeverNum; }
    // LeverNum = kind, Num = 0, and the lever's text (other kinds leave the text).
    void setLeverNum(int kind);
    // Text = "TITLE", Star = "STAR" of a catalogue entry.
    void setDic(const engine::ValueMap& entry);
    const std::string& getText() const { return Text; }
    int getStar() const { return Star; }
    void setDelegate(MissionPopDelegate* d) { delegate_ = d; }
    MissionPopDelegate* getDelegate() const { return delegate_; }

    // Builds the banner and starts its movements. Once only.
    void createPop();
    // Tells the delegate (once), forgets it and removes the popup.
    void closeSelf();

    bool isLever() const { return Num == 0; }
    // `text` broken into two lines of about the same width.
    static std::string splitInTwo(const std::string& text);
    engine::LayerColor* getBar() const { return bar_; }
    engine::Label* getNumberLabel() const { return number_; }
    engine::Label* getTextLabel() const { return text_; }
    engine::Sprite* getChara() const { return chara_; }

private:
    void fitText(engine::Label* text);

    int Num = 0;
    int LeverNum = 0;
    std::string Text;
    int Star = 0;
    MissionPopDelegate* delegate_ = nullptr;
    engine::Size size_;
    engine::LayerColor* bar_ = nullptr;
    engine::Label* number_ = nullptr;
    engine::Sprite* plate_ = nullptr;
    engine::Label* text_ = nullptr;
    engine::Sprite* chara_ = nullptr;
    bool built_ = false;
    bool closed_ = false;
};

// Shows the popups on the running scene, for the announcement driver (MissionAnnouncer).
// The application class may hand MissionPop::createMission / createLever to its own
// factory instead; this presenter is the stand-alone form of the same thing.
class MissionPopPresenter final : public MissionPopupPresenter {
public:
    static constexpr int kZPop = 2147483647;
    void showMissionPop(int num, const engine::ValueMap& entry, MissionPopDelegate* delegate) override;
    void showLeverPop(int kind, MissionPopDelegate* delegate) override;
};
