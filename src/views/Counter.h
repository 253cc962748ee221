#pragma once
// The data counter above the machine: games since the last bonus, hall clock, games of the
// visit, BIG/REG counts and rates, auto-turbo games left, medal balance and, with the
// god-eye display on, the ceiling count and the setting with the mode's name. It only
// shows what the scene hands it; the rates are the one figure it works out itself.
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"
#include "machine/CounterFigures.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Counter : public engine::Layer {
public:
    static constexpr float kWidth = 566;
    static constexpr float kHeight = 148;
    static constexpr int kBackgroundZ = 2048;

    static std::unique_ptr<Counter> create();  // constructed and init()ed
    Counter();
    bool init() override;

    void createBase();
    // Builds the background and every label; call setGodEye first.
    void createPanel();

    virtual int getGame() const { return Game; }
    virtual void setGame(int v);
    virtual int getTOTAL() const { return TOTAL; }
    virtual void setTOTAL(int v);
    virtual int getTenzyo() const { return Tenzyo; }
    virtual void setTenzyo(int v);
    virtual int getSettei() const { return Settei; }
    virtual void setSettei(int v);
    virtual int getMode() const { return Mode; }
    virtual void setMode(int v);
    virtual int getAutoturbo() const { return Autoturbo; }
    virtual void setAutoturbo(int v);
    virtual int getMedal() const { return Medal; }
    virtual void setMedal(int v);
    virtual int getBIG_Num() const { return BIG_Num; }
    virtual void setBIG_Num(int v);
    virtual int getREG_Num() const { return REG_Num; }
    virtual void setREG_Num(int v);
    virtual bool getGodEye() const { return GodEye; }
    virtual void setGodEye(bool v);

    // Rewrites the BIG, REG and combined rates from the kept TOTAL and counts.
    void updateAVE();
    // Shows a snapshot of the figures: every label the first time, then what differs from
    // the values the counter holds.
    void show(const machine::CounterFigures& figures);
    // Shows (true) or hides both hidden figures; their texts stay.
    void updateCounterChange(bool on);

    // The texts as the labels show them (pure, for the setters and the tests).
    static std::string clockText(int total);
    static std::string rateText(int total, int count);          // "%d/%.1f"
    static std::string combinedRateText(int total, long long count);  // "%d/%.2f", count = BIG + REG
    static std::string setteiModeText(int settei, int mode);    // "設定%d / %s"

    // Labels, null before createPanel.
    enum LabelId {
        GAME, CLOCK, TOTAL_GAMES, AVE_TOTAL, BIG_COUNT, REG_COUNT, BIG_CAPTION, REG_CAPTION,
        BIG_AVE, REG_AVE, AUTOTURBO, MEDAL, TENZYO, SETTEI_MODE, LABEL_COUNT
    };
    engine::Label* getLabel(LabelId id) const { return labels_[id]; }
    engine::Sprite* getBackground() const { return background_; }

    // How far the games figure's glyphs ride above, and the clock's below, their places.
    static constexpr float kGameRaise = 2;
    static constexpr float kClockDrop = 2;
    static constexpr float kCountDrop = 2;  // the BIG and REG counts

private:
    void setText(LabelId id, const std::string& text);
    void showRates(int total, int big, int reg);
    static void padBox(engine::Label* label, float raise);

    // Game, Autoturbo and Medal go straight to their labels; the getters return the last value.
    int Game = 0;
    int TOTAL = 0;
    int Tenzyo = 0;
    int Settei = 0;
    int Mode = 0;
    int Autoturbo = 0;
    int Medal = 0;
    int BIG_Num = 0;
    int REG_Num = 0;
    bool GodEye = false;

    // The figures the rate labels were last written from.
    struct Rates {
        int total = 0, big = 0, reg = 0;
        bool operator==(const Rates&) const = default;
    };
    Rates rates_;
    bool shown_ = false;  // show() has written every label once

    engine::Size size_;
    engine::Sprite* background_ = nullptr;
    engine::Label* labels_[LABEL_COUNT] = {};
};
