#pragma once
// Pressable image buttons with the game's pressed and disabled looks. No press handler is
// attached: the caller sets one, positions the button and adds it to a menu.
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/widget/MenuItem.h"

class MenuItemUtils {
public:
    static constexpr uint8_t kSelectedOpacity = 127;
    static constexpr uint8_t kDisabledOpacity = 51;
    // The pressed image is scaled and moved by a fraction of its size to stay centred.
    static constexpr float kDefSelectedScale = 1.2f;
    static constexpr float kDefSelectedShift = -0.1f;
    static constexpr float kFileSelectedScale = 0.96f;
    static constexpr float kFileSelectedShift = 0.02f;
    static constexpr uint8_t kInnerSelectedOpacity = 128;
    static constexpr uint8_t kInnerDisabledOpacity = 220;

    // A sprite-sheet frame; pressed and disabled are the same image fainter.
    static std::unique_ptr<engine::MenuItemSprite> createBtn(const std::string& frameName);
    // A sprite-sheet frame; pressed grows a little. A tint other than white colours all three.
    static std::unique_ptr<engine::MenuItemSprite> createDef(const std::string& frameName,
                                                             const engine::Color3B& tint = engine::Color3B::WHITE);
    // An image file; pressed shrinks a little.
    static std::unique_ptr<engine::MenuItemSprite> create(const std::string& imageFile);
    // Two layers, a base frame with an inner frame centred on it, tinted per state; the
    // disabled look also carries the mark frame (a lock) unless markFrame is empty.
    static std::unique_ptr<engine::MenuItemSprite> createInner(const std::string& baseFrame,
                                                               const std::string& innerFrame,
                                                               const std::string& markFrame,
                                                               const engine::Color3B& normalColour,
                                                               const engine::Color3B& selectedColour,
                                                               const engine::Color3B& disabledColour);
};
