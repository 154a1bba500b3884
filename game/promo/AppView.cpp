/*
 * Builds the app wall, fills it one icon at a time and handles its touches. onRun loads the page
 * and begins filling once both lists have answered; getHttp then sizes the scrolling content from
 * the number of hot apps and starts the new row. From there the steps call one another: addXin and
 * addIcon alternate until the row ends, then addGengDuoCeng opens a page and addGengDuoIcon and
 * addIcon alternate until it is full. The counters newCount_, currentPage_ and pageIconCount_ with
 * moreMode_ say which icon is being placed, so they must change before addIcon is called. Touches
 * are passed by hand to the scroll view, and a tap is matched to an app through the name addIcon
 * gave the slot.
 */
#include "game/promo/AppView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/widget/ScrollView.h"
#include "game/host/VexoSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PromoSlot.h"
#include "game/promo/PromoTouchOrder.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

namespace {

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

// Height of the strip above the safe area, which is measured from the bottom: a window 1000 high
// with a safe area starting at 40 and 900 high leaves 1000 - 900 - 40 = 60.
int topInset() {
    const engine::Director* d = engine::Director::getInstance();
    const engine::Rect& safe = d->getSafeAreaRect();
    return static_cast<int>(d->getWinSize().height - safe.size.height - safe.origin.y);
}

// Runs `call` after `seconds` on `node`, or at once for 0 s.
void later(engine::Node* node, float seconds, const std::function<void()>& call) {
    // With no wait the call is made directly, before later() returns, so a chain of steps whose
    // pictures are already there runs nested in one go. Callers must have finished changing their
    // counters before they come here.
    if (seconds <= 0) {
        call();
        return;
    }
    node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                             engine::CallFunc::create(call), nullptr));
}

}  // namespace

AppView* AppView::create() {
    return initView(new AppView());
}

void AppView::onEnter() {
    engine::Node* parent = getParent();
    // Looked up before this view takes the name "app_view" below; otherwise it would find itself
    // and take the priority meant for a wall on top of another.
    const bool onTop =
        parent && (parent->getChildByName("app_view") || parent->getChildByName("tuichu_view"));
    priority_ = PromoTouchOrder::ahead(this, onTop ? kTouchPriorityOnTop : kTouchPriority);
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), priority_);
    setName("app_view");
    engine::Node::onEnter();
}

void AppView::onExit() {
    // Closing the first wall ends the first-time behaviour: later walls start filling without the
    // half-second wait and show icons that are already loaded without a fade.
    AppManager::getInstance()->setisFirst(false);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

// The slots are the children of "xin" in their order in the page file; newCount_ - 1 indexes this
// list, so that order is the order of filling.
std::vector<engine::Node*> AppView::xinSlots() const {
    std::vector<engine::Node*> out;
    engine::Node* gundong = VexoNodeFinder::getChild(getUINode(), "gundong");
    engine::Node* xin = VexoNodeFinder::getChild(gundong, "xin");
    if (xin) {
        for (const auto& child : xin->getChildren())
            out.push_back(child.get());
    }
    return out;
}

engine::Node* AppView::gengDuo() const {
    engine::Node* gundong = VexoNodeFinder::getChild(getUINode(), "gundong");
    return VexoNodeFinder::getChild(gundong, "gengduo");
}

void AppView::onRun() {
    engine::Node* background = VexoReaderManager::getNodeFromStudio(
        "apps/apps_bj_shu.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024);
    setUIBgNode(background);
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("apps/apps_shu.csb", ALIGN_CENTER_TOP,
                                                            SCALE_SMALL, 680, 1024);
    setUINode(ui);
    closeBar_ = VexoReaderManager::getNodeFromStudio("apps/apps_shu_close.csb", ALIGN_LEFT_TOP,
                                                     SCALE_SMALL, 680, 1024);
    addChild(background);

    const engine::Size win = window();
    const float inset = static_cast<float>(topInset());
    scroll_ = engine::ScrollView::create(engine::Size(win.width, win.height - inset));
    scroll_->setName("scroll_view");
    scroll_->setDirection(engine::ScrollView::Direction::Vertical);
    scroll_->setPosition(0, 0);
    // The scroll view gets its touches from this view's own handlers, which also have to tell taps
    // from drags.
    scroll_->setSwallowTouches(false);
    scroll_->setBounceable(false);
    addChild(scroll_);
    scroll_->getContainer()->addChild(ui);
    scroll_->setContentOffset(scroll_->minContainerOffset());

    addChild(closeBar_);
    // The bar is a child of the view, not of the scrolled content, so it stays put while the page
    // moves and has to be lowered by the inset separately.
    closeBar_->setPositionY(closeBar_->getPositionY() - inset);
    // The close button that works is the one in closeBar_, the one onTouchBegan tests; the page's
    // own would scroll away with the content.
    if (engine::Node* hidden = VexoNodeFinder::getChild(ui, "close"))
        hidden->setVisible(false);
    // Slots stay hidden until addIcon has a picture for them.
    const std::vector<engine::Node*> xin = xinSlots();
    for (engine::Node* slot : xin)
        slot->setVisible(false);

    spinner_ = PromoSlot::makeSpinner();
    spinner_->setOpacity(155);
    ui->addChild(spinner_, 10);
    if (!xin.empty())
        spinner_->setPosition(
            PromoSlot::centreIn(VexoNodeFinder::getChild(xin.front(), "kuang"), ui));

    // When both lists are already there, filling starts at once; otherwise a tagged poll repeats
    // until getHttp stops it by that tag.
    auto startFilling = [this] {
        if (listsAnswered()) {
            getHttp();
            return;
        }
        auto* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { getHttp(); }), nullptr));
        poll->setTag(PromoSlot::kAppViewPollTag);
        runAction(poll);
    };
    // On the first wall the filling waits 0.5 s, as long as the slide-in below takes, and the
    // spinner is hidden meanwhile.
    if (AppManager::getInstance()->getisFirst()) {
        spinner_->setVisible(false);
        later(this, 0.5f, [this, startFilling] {
            spinner_->setVisible(true);
            startFilling();
        });
    } else {
        startFilling();
    }

    // Starts one window width to the left and slides in to 0; slideOut goes back the same way.
    setPosition(-win.width, 0);
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
}

void AppView::getHttp() {
    AppManager* apps = AppManager::getInstance();
    engine::Node* ui = getUINode();
    engine::Node* end = VexoNodeFinder::getChild(ui, "end");
    engine::Node* more = gengDuo();
    // The layout needs just the hot list, so it may be done some polls before the new list
    // answers, and layoutPending_ keeps it to one time. Without "end" or "more" in the page,
    // pages_ stays 0 and no hot page is added.
    if (layoutPending_ && apps->HuoBaoAnswered && end && more) {
        layoutPending_ = false;
        // Rounds up to whole pages of four: 8 apps give 11 / 4 = 2, 9 give 12 / 4 = 3, none give
        // 0.
        pages_ = static_cast<int>((apps->huoBaoList.size() + 3) / 4);
        engine::Node* gundong = VexoNodeFinder::getChild(ui, "gundong");
        engine::Node* xin = VexoNodeFinder::getChild(gundong, "xin");
        const float xinScale = xin ? xin->getScaleY() : 1.0f;
        end->setPositionY(more->getPositionY() -
                          kPageHeight * xinScale * static_cast<float>(pages_));
        // Where "end" lies in the scroll view, and in the content (which does not move).
        const engine::Vec2 inView =
            scroll_->convertToNodeSpace(ui->convertToWorldSpace(end->getPosition()));
        // Below 0 means "end" lies under the bottom edge of the scroll view, so there is something
        // to scroll to. It is measured before the page is moved below.
        scrollable_ = inView.y < 0;
        // Sizes the content so that "end" comes to lie 20 above its bottom. With a window 1024
        // high and "end" at -300, the height is 1024 + 300 + 20 = 1344; the page then moves up by
        // 1344 - 1024 = 320, which puts "end" at 20. The scroll offset is set last because it
        // depends on the new content size.
        const float endInContent = ui->getPositionY() + end->getPositionY() * ui->getScaleY();
        const float height = window().height - endInContent + 20.0f;
        scroll_->setContentSize(engine::Size(window().width, height));
        ui->setPositionY(ui->getPositionY() + (height - window().height));
        scroll_->setContentOffset(scroll_->minContainerOffset());
    }
    if (moreMode_)
        return;
    if (listsAnswered()) {
        // The poll ends before the row starts, so that the next tick cannot start a second chain
        // over the same counters.
        stopActionByTag(PromoSlot::kAppViewPollTag);
        addXin();
    }
}

bool AppView::listsAnswered() {
    // Answered lists are all the wall waits for: a list that came empty leaves its part blank
    // and the other part fills.
    const AppManager* apps = AppManager::getInstance();
    return apps->XinAnswered && apps->HuoBaoAnswered;
}

void AppView::addXin() {
    AppManager* apps = AppManager::getInstance();
    const std::vector<engine::Node*> xin = xinSlots();
    // The row ends when either the slots or the new apps run out. moreMode_ switches addIcon over
    // to the hot list, so it is set before the first page is begun.
    if (newCount_ >= static_cast<int>(xin.size()) ||
        newCount_ >= static_cast<int>(apps->xinList.size())) {
        moreMode_ = true;
        if (newCount_ == 0)
            spinner_->setVisible(false);  // nothing new: nothing is loading there
        later(this, apps->getisFirst() ? 0.0f : 0.33f, [this] { addGengDuo(); });
        return;
    }
    // Counted before the call, because addIcon works out the badge position from newCount_ - 1.
    ++newCount_;
    addIcon(xin[static_cast<size_t>(newCount_ - 1)], newCount_ - 1, true);
}

void AppView::showSpinnerAt(engine::Node* slot) {
    spinner_->setVisible(true);
    spinner_->setPosition(
        PromoSlot::centreIn(VexoNodeFinder::getChild(slot, "kuang"), getUINode()));
}

// The badge sits near the far corner of the slot: on a slot of 100 by 100 at (95, 95).
void AppView::addBadge(engine::Node* slot) {
    engine::Sprite* badge = engine::Sprite::create("apps/more_new.png");
    const engine::Size size = slot->getContentSize();
    badge->setPosition(0.95f * size.width, 0.95f * size.height);
    slot->addChild(badge, 5);
}

// Calls itself again until the picture is there, and then starts the step for the next icon, so
// one icon is in progress at a time. `flag` is true on the first try and false on a repeat, which
// marks an icon that had to be waited for.
void AppView::addIcon(engine::Node* slot, int index, bool flag) {
    AppManager* apps = AppManager::getInstance();
    const std::vector<APP_TYPE>& list = moreMode_ ? apps->huoBaoList : apps->xinList;
    if (!slot || index < 0 || index >= static_cast<int>(list.size()))
        return;
    const APP_TYPE& app = list[static_cast<size_t>(index)];
    slot->setColor(engine::Color3B(255, 255, 255));
    PromoSlot::setName(slot, app.app_name);
    // openAppAt finds the tapped app by this node name, so it must stay equal to app_name.
    slot->setName(app.app_name);
    const bool first = apps->getisFirst();
    if (!app.picture) {
        showSpinnerAt(slot);
        if (moreMode_)
            apps->addPngHttp3(index);
        else
            apps->addPngHttp(index);
        // The wait is an action of this view, and newCount_ or pageIconCount_ stays as it is
        // meanwhile, so the repeat goes to the same slot and list.
        later(this, 0.01f, [this, slot, index] { addIcon(slot, index, false); });
        return;
    }
    engine::Sprite* icon = PromoSlot::addIcon(VexoNodeFinder::getChild(slot, "kuang"), app);
    slot->setVisible(true);
    spinner_->setVisible(false);
    // Fades in on the first wall, or when the picture had to be waited for; an icon already loaded
    // on a later wall shows at once.
    if (first || !flag) {
        for (engine::Node* node :
             {static_cast<engine::Node*>(icon), VexoNodeFinder::getChild(slot, "name")}) {
            if (!node)
                continue;
            node->setOpacity(0);
            node->runAction(engine::FadeTo::create(0.5f, 255));
        }
    }
    // On the first wall the short pause puts the icons into separate steps; on later walls 0 goes
    // straight on to the next one.
    const float pause = first ? 0.01f : 0.0f;
    if (moreMode_) {
        // Position in the whole hot list, from 0. pageIconCount_ already includes this icon: the
        // second icon of page 2 gives 2 * 4 + 2 - 1 = 9.
        const int position = currentPage_ * 4 + pageIconCount_ - 1;
        if (std::find(std::begin(apps->Bottom_New), std::end(apps->Bottom_New), position) !=
            std::end(apps->Bottom_New)) {
            addBadge(slot);
        }
        later(this, pause, [this] { addGengDuoIcon(); });
    } else {
        // Kept to 0..5, the rows of kBadgeTable. Row 0 is {1, 4, 6, 11}, so the second icon, with
        // newCount_ 2, gets a badge.
        const int pattern = std::clamp(apps->newBadgePattern, 0, 5);
        const int* row = kBadgeTable[pattern];
        if (std::find(row, row + 4, newCount_ - 1) != row + 4)
            addBadge(slot);
        later(this, pause, [this] { addXin(); });
    }
}

void AppView::addGengDuo() {
    currentPage_ = 0;
    addGengDuoCeng(0);
}

void AppView::addGengDuoCeng(int page) {
    engine::Node* more = gengDuo();
    // Ends the whole chain: after the last page currentPage_ equals pages_ and nothing further is
    // scheduled.
    if (page >= pages_ || !more)
        return;
    engine::Node* layer = VexoReaderManager::getNodeFromStudio("apps/apps_1ceng_shu.csb",
                                                               ALIGN_NONE, SCALE_NONE, 680, 1024);
    more->addChild(layer);
    engine::Node* holder = VexoNodeFinder::getChild(layer, "gengduo");
    if (holder) {
        for (const auto& slot : holder->getChildren())
            slot->setVisible(false);
    }
    // The tag is how addGengDuoIcon finds this page again through currentPage_.
    layer->setTag(page);
    const float scale = holder ? holder->getScaleY() : 1.0f;
    // Pages stack downwards by the same height getHttp reserved for them: at scale 1 page 2 lies
    // at -560.
    layer->setPosition(0, -kPageHeight * scale * static_cast<float>(page));
    pageIconCount_ = 0;
    addGengDuoIcon();
}

void AppView::addGengDuoIcon() {
    AppManager* apps = AppManager::getInstance();
    engine::Node* more = gengDuo();
    engine::Node* layer = more ? more->getChildByTag(currentPage_) : nullptr;
    engine::Node* holder = VexoNodeFinder::getChild(layer, "gengduo");
    const int next = currentPage_ * 4 + pageIconCount_;
    // A page ends when its slots are full or the hot list is used up. With 9 apps, page 2 takes
    // app 8, then next is 9 and the chain moves on to page 3, which addGengDuoCeng turns down.
    if (holder && pageIconCount_ < static_cast<int>(holder->getChildrenCount()) &&
        next < static_cast<int>(apps->huoBaoList.size())) {
        ++pageIconCount_;
        addIcon(holder->getChildren()[static_cast<size_t>(pageIconCount_ - 1)].get(), next, true);
        return;
    }
    later(this, 0.08f, [this] {
        ++currentPage_;
        addGengDuoCeng(currentPage_);
    });
}

bool AppView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    setClickNode(nullptr);
    // While the wall is closing the touch is still taken, but with no click node set the move and
    // end handlers do nothing.
    if (!touchEnabled_)
        return true;
    engine::Node* close = VexoNodeFinder::getChild(closeBar_, "close");
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
        return true;
    }
    scroll_->onTouchBegan(touch, event);
    // The view itself as click node stands for a touch on the page, which may turn out a tap or a
    // drag; the "close" node stands for the button.
    setClickNode(this);
    touchStart_ = touch->getLocation();
    touchLast_ = touchStart_;
    return true;
}

void AppView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Moves reach the scroll view only when the page is longer than the view; a shorter page stays
    // still, yet taps on it work.
    if (getClickNode() != this || !scrollable_)
        return;
    scroll_->onTouchMoved(touch, event);
    touchLast_ = touch->getLocation();
}

void AppView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    if (clicked == this) {
        scroll_->onTouchEnded(touch, event);
        const engine::Vec2 at = touch->getLocation();
        // Both axes are checked on their own: an end 15 across and 18 down is still a tap, 21
        // across is not. Just the end point counts, not the path between.
        if (std::fabs(at.x - touchStart_.x) <= kTapSlop &&
            std::fabs(at.y - touchStart_.y) <= kTapSlop) {
            openAppAt(at);
        }
        return;
    }
    if (clicked->getName() == "close") {
        // The scales are read first so that the squash, three steps of 0.1 s, ends at the button's
        // own size. The slide-out starts when it is over, and touches are off from here on so that
        // a second tap cannot start another.
        const float sx = clicked->getScaleX(), sy = clicked->getScaleY();
        clicked->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f * sx, 0.7f * sy),
                                     engine::ScaleTo::create(0.1f, 0.9f * sx, 1.1f * sy),
                                     engine::ScaleTo::create(0.1f, sx, sy), nullptr));
        touchEnabled_ = false;
        later(this, 0.3f, [this] { slideOut(); });
    }
}

void AppView::slideOut() {
    runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(-window().width, 0))),
        engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
}

void AppView::openAppAt(const engine::Vec2& point) {
    AppManager* apps = AppManager::getInstance();
    for (engine::Node* slot : xinSlots()) {
        // The first slot under the point settles the tap, even when no app of that name is found.
        // The new row is tried before the hot pages.
        if (getIsClickNode(slot, point)) {
            if (const APP_TYPE* app = PromoSlot::findByName(apps->xinList, slot->getName()))
                VexoSDKManager::onApp(app->app_link, app->is_recommend);
            return;
        }
    }
    engine::Node* more = gengDuo();
    if (!more)
        return;
    for (const auto& layer : more->getChildren()) {
        engine::Node* holder = VexoNodeFinder::getChild(layer.get(), "gengduo");
        if (!holder)
            continue;
        for (const auto& slot : holder->getChildren()) {
            if (getIsClickNode(slot.get(), point)) {
                if (const APP_TYPE* app = PromoSlot::findByName(apps->huoBaoList, slot->getName()))
                    VexoSDKManager::onApp(app->app_link, app->is_recommend);
                return;
            }
        }
    }
}
