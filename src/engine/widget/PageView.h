#pragma once
// Horizontally paged view: pages side by side, a swipe turns one page, an indicator of dots
// shows the current page. The page-turn callback runs when the current page changes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {

class DrawNode;

class PageView : public Layer {
public:
    enum class EventType { TURNING };
    using Callback = std::function<void(PageView*, EventType)>;

    static std::unique_ptr<PageView> create();
    PageView();
    ~PageView() override;

    void setContentSize(const Size& size) override;  // the size of one page
    // A page is placed with its lower left at the page's slot; its size is the view's.
    Node* addPage(std::unique_ptr<Node> page);
    void removePageAtIndex(size_t index);
    size_t getPageCount() const { return pages_.size(); }
    Node* getPage(size_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }
    long getCurrentPageIndex() const { return current_; }
    void setCurrentPageIndex(long index);       // at once
    void scrollToPage(long index, float seconds = 0.3f);
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    void setTouchEnabled(bool on);
    void setSwallowTouches(bool on);
    // A drag longer than this fraction of the width turns the page (0.15 by default).
    void setCustomScrollThreshold(float fraction) { threshold_ = fraction; }

    void setIndicatorEnabled(bool on);
    bool getIndicatorEnabled() const { return indicator_ != nullptr; }
    void setIndicatorPosition(Vec2 p);
    void setIndicatorSpaceBetweenIndexNodes(float space);
    void setIndicatorIndexNodesScale(float scale);
    void setIndicatorSelectedIndexColor(const Color3B& c);
    void setIndicatorIndexNodesColor(const Color3B& c);
    void setIndicatorIndexNodesOpacity(uint8_t o);
    DrawNode* getIndicator() const { return indicator_; }

    void update(float dt) override;
    void visit(const RenderState& parentState, bool parentTransformChanged) override;
    void onEnter() override;
    void onExit() override;

private:
    bool onTouchBegan(Touch* t);
    void onTouchMoved(Touch* t);
    void onTouchEnded(Touch* t);
    void layoutPages();
    void refreshIndicator();
    void settle(long index, float seconds);

    Node* container_ = nullptr;
    std::vector<Node*> pages_;
    DrawNode* indicator_ = nullptr;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    long current_ = 0;
    float threshold_ = 0.15f;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    float scrollFrom_ = 0, scrollTo_ = 0, scrollTime_ = 0, scrollElapsed_ = 0;
    bool scrolling_ = false;
    Vec2 indicatorPos_;
    float dotSpace_ = 23, dotScale_ = 1;
    Color3B dotColor_{128, 128, 128}, selectedDotColor_{255, 255, 255};
    uint8_t dotOpacity_ = 255;
    Callback callback_;
};

}  // namespace engine
