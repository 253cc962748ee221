#pragma once
// Text drawn through the graphics backend: the backend renders the text into an image once
// per change of text, font, size, alignment, line height or width; the label draws that
// image as a quad tinted with its text colour, colour and opacity.
#include <memory>
#include <string>

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // dimensions 0 x 0: the box follows the text; a width wraps lines; a height fixes the box.
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                                const Size& dimensions = Size::ZERO,
                                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                                TextVAlignment vAlign = TextVAlignment::TOP);
    // Same, naming the system font: the backend picks a default face.
    static std::unique_ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                                       const Size& dimensions = Size::ZERO,
                                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                                       TextVAlignment vAlign = TextVAlignment::TOP);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The colour of the glyphs (with its own alpha); multiplied with the node colour.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setLineHeight(float h);  // 0: the font's own
    float getLineHeight() const { return lineHeight_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setMaxLineWidth(float w);
    void setWidth(float w) { setDimensions(w, dimensions_.height); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    // The content size, rendering the text first when it changed.
    const Size& getContentSize() const override;
    // How many times the backend rendered this label (tests check the cache).
    int getRenderCount() const { return renderCount_; }
    // Whether a change of text waits for a later frame (see setFrameTextBudget).
    bool isRenderPending() const { return dirty_; }

    // Milliseconds of text rendering one frame may spend on labels being drawn; a label
    // that changed after the budget is spent keeps its old image and renders in a later
    // frame, so a screen of many new texts opens over a few frames instead of stalling
    // one. Asking for a label's size renders it at once. 0 turns the spreading off.
    static void setFrameTextBudget(double ms);
    static double getFrameTextBudget();
    const TextImage& getTextImage() const;

    void draw(const RenderState& state) override;
    void visit(const RenderState& parentState, bool parentTransformChanged) override;

private:
    void markDirty() { dirty_ = true; }
    void refresh() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Color4B textColor_{255, 255, 255, 255};
    float lineHeight_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    BlendFunc blend_;
    mutable TextImage image_;
    mutable bool dirty_ = true;
    bool waiting_ = false;  // in a visit that leaves the new text for a later frame
    mutable int renderCount_ = 0;
};

}  // namespace engine
