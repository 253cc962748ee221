#pragma once
// The play screen with a visit well under way, for the results panel and its dialogs:
// figures filled in, a medal log with a rise and a fall, and helpers to press what the
// panel and the dialogs show.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "engine/node/Node.h"
#include "engine/widget/MenuItem.h"
#include "views/AlertDialog.h"
#include "views/SwipeView.h"

namespace resultstest {

struct VisitFigures {
    int total = 5000;
    int medal = 1234;
    int toshigaku = 12;  // purchases of 1000 yen
    int medalShoji = 1834;
    int medalMax = 3100;
    int medalMin = -1200;
    int renchanMax = 5;
    int within32 = 3;
};

class ResultsTest : public playtest::PlayTest {
protected:
    // Play data of a visit at the setting with these figures, and a medal log of one sample
    // per 50 games that climbs, dips and ends on the balance.
    void fillVisit(const VisitFigures& f = {}) {
        PlayingData& p = pd();
        p.setTotal_Num(f.total);
        p.setGame(87);
        p.setBig(14);
        p.setReg(9);
        p.setMedal(f.medal);
        p.setToshigaku(f.toshigaku);
        p.setMedalShoji(f.medalShoji);
        p.setPayOut(f.medal + 3 * f.total);
        p.setMedalMAX(f.medalMax);
        p.setMedalMIN(f.medalMin);
        p.setRenchanMAX(f.renchanMax);
        p.setWithin32G(f.within32);
        p.setBell(700);
        p.setRep(680);
        p.setSui(60);
        p.setCheN(40);
        p.setCheK(7);
        p.setCheC(3);
        p.setRea(2);
        CoinLog& log = *CoinLog::getIns();
        log.Reset();
        const int samples = f.total / CoinLog::kGamesPerPoint;
        for (int i = 1; i <= samples; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(samples);
            // Down to the low in the first third, up to the high, back to the balance.
            int v;
            if (t < 0.33f) v = static_cast<int>(f.medalMin * t / 0.33f);
            else if (t < 0.75f) v = static_cast<int>(f.medalMin + (f.medalMax - f.medalMin) * (t - 0.33f) / 0.42f);
            else v = static_cast<int>(f.medalMax + (f.medal - f.medalMax) * (t - 0.75f) / 0.25f);
            log.setLog(i == samples ? f.medal : v);
        }
    }

    // The centre of a node on the screen, whatever its anchor.
    static engine::Vec2 centreOf(const engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void press(const engine::Node* n, int id = 5) { driver->tap(centreOf(n), id); }

    // Tap on the tab, and the panel settled.
    SwipeView* openPanel() {
        press(scene->getTab());
        driver->advance(1.0f);
        return scene->getSwipeView();
    }
    AlertDialog* alert() const { return scene->getChildByName<AlertDialog>(GameScene::kNameAlert); }
};

}  // namespace resultstest
