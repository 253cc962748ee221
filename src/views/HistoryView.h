#pragma once
// The history screen: the lifetime figures in three columns (names, leaders, values) inside
// the modal panel. The figures are read once, when the screen is built.
#include <memory>
#include <string>

#include "views/ModalPanel.h"

namespace engine {
class Label;
}

class History : public ModalPanel {
public:
    static constexpr int kZOnTitle = 8192;

    static std::unique_ptr<History> create();

    // What the title's history button does: "SE_PAPER_OPEN", then the screen added to
    // `title` at z-order 8192. Returns the screen (owned by `title`).
    static History* open(engine::Node* title);

    // The value column from the current HistoryData figures.
    static std::string valuesText();

    engine::Label* getNames() const { return names_; }
    engine::Label* getLeaders() const { return leaders_; }
    engine::Label* getValues() const { return values_; }

protected:
    void buildContents(engine::Node* panel) override;

private:
    engine::Label* names_ = nullptr;
    engine::Label* leaders_ = nullptr;
    engine::Label* values_ = nullptr;
};
