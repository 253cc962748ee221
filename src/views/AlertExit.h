#pragma once
// The exit dialog of the results panel: a break (back to the title, the visit kept), a
// settlement, or nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/AlertDialog.h"

class AlertExitDelegate {
public:
    virtual ~AlertExitDelegate() = default;
    // After a break: the results panel closes at once.
    virtual void swipeClose() {}
    // After a settlement: the results panel closes after the delay, and the visit is settled.
    virtual void swipeClose(float delay) {}
};

class AlertExit : public AlertDialog {
public:
    enum Button { kSettle, kClose, kBreak };
    static constexpr float kSettleDelay = 0.2f;
    static constexpr uint8_t kPressedOpacity = 102;

    static std::unique_ptr<AlertExit> create();  // constructed and init()ed
    void setDelegate(AlertExitDelegate* d) { delegate_ = d; }

    // settle, close, break; an empty callback does nothing.
    void setContents(const std::string& message, const std::string& yes, const std::string& no,
                     std::function<void()> settle, std::function<void()> close, std::function<void()> rest);
    void showAlertExit();
    void closeAlertExit() { close(); }

    // Press handlers, as the buttons call them.
    void pressSettle();
    void pressClose();
    void pressBreak();

protected:
    Look look() const override { return {"AlertExitBase", 48, 72}; }
    std::vector<std::unique_ptr<engine::MenuItemSprite>> makeButtons() override;

private:
    AlertExitDelegate* delegate_ = nullptr;
};
