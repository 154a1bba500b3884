#pragma once

#include "engine/math/Vec2.h"
#include "game/view/SUIView.h"

namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine

// The app wall: a vertically scrolling page with a row of new apps followed by "more" pages of
// four hot apps each, filled icon by icon as the pictures come. Its touch listener runs at
// fixed priority -11 over another app wall or the exit dialog, -9 otherwise, and always ahead of
// the ones under it (PromoTouchOrder); a tap (a touch that ends within 20 of where it began)
// opens the app under it, a longer drag only scrolls.
class AppView : public SUIView {
  public:
    static AppView* create();
    const char* getClassName() const override { return "AppView"; }
    static constexpr int kTouchPriority = -9;
    static constexpr int kTouchPriorityOnTop = -11;
    // Height of one "more" page in the page file's units.
    static constexpr float kPageHeight = 280.0f;
    // Farthest a touch may end from where it began and still be a tap (window pixels).
    static constexpr float kTapSlop = 20.0f;

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Polled every 0.1 s until the new and hot lists have answered (with apps or without):
    // lays the page out, then starts the new row.
    void getHttp();
    // Places the next icon of the new row, or starts the "more" pages when it is full.
    void addXin();
    // Places `app` on `slot`, or shows the spinner there and asks for its picture.
    void addIcon(engine::Node* slot, int index, bool flag);
    void addGengDuo();
    // Adds "more" page `page` (0-based) and starts filling it.
    void addGengDuoCeng(int page);
    void addGengDuoIcon();

    int getPages() const { return pages_; }
    bool getScrollable() const { return scrollable_; }
    engine::ScrollView* getScrollView() const { return scroll_; }
    engine::Node* getCloseBar() const { return closeBar_; }
    int getTouchPriority() const { return priority_; }

    // Which 0-based positions of the new row carry a "new" badge, by AppManager's pattern.
    static constexpr int kBadgeTable[6][4] = {{1, 4, 6, 11}, {2, 5, 8, 12},  {3, 6, 8, 11},
                                              {1, 3, 5, 10}, {2, 4, 10, 12}, {3, 5, 7, 10}};

  private:
    AppView() = default;
    std::vector<engine::Node*> xinSlots() const;
    engine::Node* gengDuo() const;
    void showSpinnerAt(engine::Node* slot);
    void addBadge(engine::Node* slot);
    void slideOut();
    static bool listsAnswered();
    // The app whose visible slot lies under `point`, opened through the host.
    void openAppAt(const engine::Vec2& point);

    bool layoutPending_ = true;
    int newCount_ = 0;
    int pageIconCount_ = 0;
    int pages_ = 0;
    int currentPage_ = 0;
    bool moreMode_ = false;
    bool touchEnabled_ = true;
    engine::Vec2 touchStart_;
    engine::Vec2 touchLast_;
    bool scrollable_ = false;
    engine::Node* closeBar_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Sprite* spinner_ = nullptr;
    int priority_ = kTouchPriority;
};
