/*
 * Caches text as an image and renders it again lazily. Setters that affect the image only mark it
 * dirty; refresh does the work when the size or image is asked for, or when the label is visited.
 * Visits share a per-frame time budget across all labels, and a label that finds it spent is drawn
 * with its old image and size and stays dirty for a later frame. Drawing then places the image in
 * the content box by alignment and tints it.
 */
#include "engine/node/Label.h"

#include <chrono>

#include "engine/base/Director.h"

namespace engine {

namespace {
// The software renderer's own frame is about 20 ms; this keeps an opening frame under 33.
double g_budgetMs = 6.0;
// Starts at the largest value so that the first frame number seen differs from it and resets the
// spent time.
uint64_t g_budgetFrame = ~uint64_t{0};
double g_spentMs = 0;
}  // namespace

void Label::setFrameTextBudget(double ms) { g_budgetMs = ms > 0 ? ms : 0; }
double Label::getFrameTextBudget() { return g_budgetMs; }

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = std::make_unique<Label>();
    l->text_ = text;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    return l;
}

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createWithTTF(text, font, fontSize, dimensions, h, v);
}

void Label::setString(const std::string& text) {
    // Unchanged values return early, so setting the same text every frame costs no render.
    if (text == text_) return;
    text_ = text;
    markDirty();
}

void Label::setFontFile(const std::string& f) {
    if (f == fontFile_) return;
    fontFile_ = f;
    markDirty();
}

void Label::setFontSize(float s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    markDirty();
}

void Label::setLineHeight(float h) {
    if (h == lineHeight_) return;
    lineHeight_ = h;
    markDirty();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    // Vertical alignment needs no new render, because draw only shifts the quad by it.
    if (h != hAlign_) markDirty();  // line alignment is baked into the image
    hAlign_ = h;
    vAlign_ = v;
}

void Label::setDimensions(float w, float h) {
    if (w == dimensions_.width && h == dimensions_.height) return;
    dimensions_ = {w, h};
    markDirty();
}

void Label::setMaxLineWidth(float w) {
    if (w == maxLineWidth_) return;
    maxLineWidth_ = w;
    markDirty();
}

void Label::refresh() const {
    if (!dirty_) return;
    // Cleared before the work, so a size query made while the content size is being set cannot
    // start a second render.
    dirty_ = false;
    image_ = TextImage{};
    if (!text_.empty()) {
        TextRequest req;
        req.text = text_;
        req.fontFile = fontFile_;
        req.fontSize = fontSize_;
        req.hAlign = static_cast<int>(hAlign_);
        req.lineHeight = lineHeight_;
        // A fixed box width takes precedence over the maximum line width as the wrap limit.
        req.maxWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
        if (GraphicsBackend* b = Director::getInstance()->getGraphicsBackend()) {
            image_ = b->renderText(req);
            ++renderCount_;
        }
    }
    Size cs = image_.size;
    // Each axis is overridden on its own: dimensions 200 x 0 with an image of 120 x 30 give a box
    // of 200 x 30.
    if (dimensions_.width > 0) cs.width = dimensions_.width;
    if (dimensions_.height > 0) cs.height = dimensions_.height;
    const_cast<Label*>(this)->Node::setContentSize(cs);
}

const Size& Label::getContentSize() const {
    // While waiting_ is set, the old size is returned without rendering; otherwise the transform
    // code in Node::visit could trigger the very render being put off.
    if (!waiting_) refresh();
    return Node::getContentSize();
}

const TextImage& Label::getTextImage() const {
    refresh();
    return image_;
}

void Label::visit(const RenderState& parentState, bool parentTransformChanged) {
    // Before the transform is taken: the anchor depends on the size.
    if (dirty_ && g_budgetMs > 0) {
        const uint64_t frame = Director::getInstance()->getTotalFrames();
        if (frame != g_budgetFrame) {
            g_budgetFrame = frame;
            g_spentMs = 0;
        }
        // The first text of a frame always renders, so every label gets its turn.
        if (g_spentMs < g_budgetMs) {
            // The budget is tested before a render, not during it, so the last one may overshoot.
            // With 6 ms and texts of 4 ms each, two render (8 ms spent) and the third waits.
            // Renders caused by size queries outside this block are not counted.
            const auto t0 = std::chrono::steady_clock::now();
            refresh();
            g_spentMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        } else {
            // Drawn as it was; the transform must not ask for the new size either.
            waiting_ = true;
            Node::visit(parentState, parentTransformChanged);
            waiting_ = false;
            return;
        }
    } else {
        refresh();
    }
    Node::visit(parentState, parentTransformChanged);
}

void Label::draw(const RenderState& st) {
    // The text is tested as well as the texture because a label just set to an empty string may
    // still hold its old image while its refresh is pending.
    if (!st.renderer || !image_.texture || text_.empty()) return;
    uint8_t alpha = static_cast<uint8_t>((textColor_.a * st.opacity + 127) / 255);
    if (alpha == 0) return;
    // The base version is called to read the stored size without a refresh, so box and image match
    // even when new text is waiting.
    const Size& box = Node::getContentSize();
    float iw = image_.size.width, ih = image_.size.height;
    float x = 0, y = 0;
    switch (hAlign_) {
        case TextHAlignment::LEFT: x = 0; break;
        // A box 200 wide and an image 120 wide give x = 40; an image wider than the box gives a
        // negative x and overhangs equally on both sides.
        case TextHAlignment::CENTER: x = (box.width - iw) * 0.5f; break;
        case TextHAlignment::RIGHT: x = box.width - iw; break;
    }
    switch (vAlign_) {
        // The y axis points up, so the top edge is at box.height.
        case TextVAlignment::TOP: y = box.height - ih; break;
        case TextVAlignment::CENTER: y = (box.height - ih) * 0.5f; break;
        case TextVAlignment::BOTTOM: y = 0; break;
    }
    Color4B c{static_cast<uint8_t>((textColor_.r * st.color.r + 127) / 255),
              static_cast<uint8_t>((textColor_.g * st.color.g + 127) / 255),
              static_cast<uint8_t>((textColor_.b * st.color.b + 127) / 255), alpha};
    // Texture v runs downwards while y runs upwards, so the lower corners take v = 1 and the upper
    // ones v = 0.
    Vertex v[4] = {{st.world.apply({x, y}), c, {0, 1}},
                   {st.world.apply({x + iw, y}), c, {1, 1}},
                   {st.world.apply({x, y + ih}), c, {0, 0}},
                   {st.world.apply({x + iw, y + ih}), c, {1, 0}}};
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    st.renderer->drawTriangles(image_.texture.get(), v, 4, idx, 6, blend_);
}

}  // namespace engine
