#pragma once
// The closing alert: the hall has closed for the day; settle the visit or decline (the
// machine stays closed and the alert comes again at the next game refused).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/AlertDialog.h"

class EndAlertDelegate {
public:
    virtual ~EndAlertDelegate() = default;
    virtual void swipeClose() {}
    virtual void swipeClose(float delay) {}
    // Settlement: the owner opens the results of the visit and clears it.
    virtual void EndGame() {}
};

class EndAlert : public AlertDialog {
public:
    enum Button { kSettle, kDecline };
    static constexpr uint8_t kPressedOpacity = 128;
    static const engine::Color3B kSettleTint;   // (24, 180, 255)
    static const engine::Color3B kDeclineTint;  // (133, 133, 133)

    static std::unique_ptr<EndAlert> create();  // constructed and init()ed
    void setDelegate(EndAlertDelegate* d) { delegate_ = d; }

    // settle, decline; an empty callback does nothing.
    void setContents(const std::string& message, const std::string& yes, const std::string& no,
                     std::function<void()> settle, std::function<void()> decline);
    void showEndAlert();
    void closeEndAlert() { close(); }

    void pressSettle();
    void pressDecline();

protected:
    Look look() const override { return {"EndAlertBase", 60, 90}; }
    std::vector<std::unique_ptr<engine::MenuItemSprite>> makeButtons() override;

private:
    EndAlertDelegate* delegate_ = nullptr;
};
