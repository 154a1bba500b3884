/*
 * Shows a long text as a stack of labels in a scroll view and polls for it while it is missing.
 * onRun sets closeBar_ first, because addBuJu and addNeiRong both read it. Once the text is there,
 * addNeiRong has addPages split and measure it, sizes the scroll view from the height that comes
 * back, and starts showNearPages, which fills and empties labels as they move. The touch handlers
 * pass on to the scroll view what does not belong to the close node.
 */
#include "game/privacy/YinSiZhengCeKuangView.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/widget/ScrollView.h"
#include "game/frame/VexoScreenManager.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"

namespace {
constexpr const char* kTextFile = "yinsizhengcekuang/yinsizhengcekuang_shu.csb";
}

YinSiZhengCeKuangView* YinSiZhengCeKuangView::create() {
    auto* v = new YinSiZhengCeKuangView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

// The distance from the window's top edge down to the safe area's: a window 1000 high with a safe
// area 900 high from y = 30 gives 70. The fraction is cut off.
int YinSiZhengCeKuangView::topInset() {
    const engine::Director* d = engine::Director::getInstance();
    const engine::Rect& safe = d->getSafeAreaRect();
    return static_cast<int>(d->getWinSize().height - safe.size.height - safe.origin.y);
}

void YinSiZhengCeKuangView::onRun() {
    engine::Node* background = VexoReaderManager::getNodeFromStudio(
        "yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024);
    setUIBgNode(background);
    addChild(background);
    setUINode(
        VexoReaderManager::getNodeFromStudio(kTextFile, ALIGN_CENTER_TOP, SCALE_SMALL, 680, 1024));
    closeBar_ =
        VexoReaderManager::getNodeFromStudio("yinsizhengcekuang/yinsizhengcekuang_shu_close.csb",
                                             ALIGN_CENTER_TOP, SCALE_FULL_X, 680, 1024);
    // Above the scroll view, which comes later at the default order; the black strip lies one
    // higher at 11.
    addChild(closeBar_, 10);
    addBuJu();
    if (YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty()) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        engine::Sprite* spinner = engine::Sprite::create("yinsizhengcekuang/video_loading.png");
        spinner->setName("video_loading");
        spinner->setScale(VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
        spinner->setPosition(win.width / 2, win.height / 2);
        addChild(spinner);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, 360)));
    }
    addNeiRong();
}

void YinSiZhengCeKuangView::addBuJu() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int inset = topInset();
    closeBar_->setPositionY(closeBar_->getPositionY() - static_cast<float>(inset));
    engine::Sprite* black = engine::Sprite::create("hei.png");
    // Hung from its top edge, the picture grows downwards when scaled: an inset of 70 over a
    // picture 20 high gives a scale of 3.5.
    black->setAnchorPoint(engine::Vec2(0.5f, 1));
    black->setPosition(win.width / 2, win.height);
    const engine::Size size = black->getContentSize();
    if (size.width > 0 && size.height > 0) {
        black->setScale(win.width / size.width, static_cast<float>(inset) / size.height);
    }
    addChild(black, 11);
}

void YinSiZhengCeKuangView::addNeiRong() {
    const std::string text = YinSiZhengCeManager::getInstance()->getYinSiNeiRong();
    if (text.empty()) {
        // Asked again on each round; the manager ignores it while a request is under way, so a
        // failed one is repeated at a later poll.
        YinSiZhengCeManager::getInstance()->addYinSiHttp();
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { addNeiRong(); }),
                                           nullptr));
        return;
    }
    removeChildByName("video_loading");
    engine::Node* ui =
        VexoReaderManager::getNodeFromStudio(kTextFile, ALIGN_CENTER_TOP, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    float rendered = 0;
    if (auto* info = VexoNodeFinder::getChild<engine::TextLabel>(ui, "info"))
        rendered = addPages(ui, info, text);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int inset = topInset();
    float barHeight = 0;
    if (engine::Node* bar = findNode(closeBar_, "tiao")) {
        barHeight = static_cast<float>(
            static_cast<int>(bar->getContentSize().height * closeBar_->getScaleY()));
    }
    auto* scroll = engine::ScrollView::create(
        engine::Size(win.width, win.height - static_cast<float>(inset) - barHeight));
    scroll->setName("scroll_view");
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setSwallowTouches(false);
    scroll->setBounceable(false);
    scroll->setPosition(0, 0);
    addChild(scroll);
    scroll->getContainer()->addChild(ui);
    // Label units times the layout's scale give window pixels: 3000 rendered at scale 1.5 in a
    // window 1000 high makes 3050 * 1.5 + 250 = 4825.
    const float contentHeight = (rendered + 50) * ui->getScaleX() + win.height * 0.25f;
    scroll->setContentSize(engine::Size(win.width, contentHeight));
    // The layout was placed for a container one window high; in the taller one, measured from the
    // bottom, it moves up by the difference to stay at the top.
    ui->setPositionY(ui->getPositionY() + (contentHeight - win.height));
    scroll->setContentOffset(scroll->minContainerOffset(), false);
    // addPages left the labels empty, so the first screen is filled here; it needs the positions
    // and the offset set above.
    showNearPages();
    schedule([this](float) { showNearPages(); }, "pages", 0);
}

// Takes whole lines while they fit, then starts the next page after the cut. Each round moves `at`
// forward, so the loop ends. With 5 bytes a page, "ab\ncd\nef" gives "ab\ncd" and "ef".
std::vector<std::string> YinSiZhengCeKuangView::splitPages(const std::string& text, size_t maxBytes,
                                                           size_t maxLines) {
    maxBytes = std::max<size_t>(maxBytes, 1);
    maxLines = std::max<size_t>(maxLines, 1);
    std::vector<std::string> pages;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        size_t lines = 0;
        while (end < text.size() && lines < maxLines) {
            const size_t feed = text.find('\n', end);
            const size_t lineEnd = feed == std::string::npos ? text.size() : feed;
            // The line feed is not counted, as the cut may drop it: a line of exactly maxBytes
            // fits.
            if (lineEnd - at > maxBytes)
                break;
            end = feed == std::string::npos ? text.size() : feed + 1;
            ++lines;
        }
        if (end == at) {
            // One line longer than a page: cut at its last space that fits, else between
            // characters.
            const size_t limit = at + maxBytes;
            // A space at `limit` itself still leaves a page of maxBytes. `limit` lies inside the
            // text, since the line is longer than maxBytes.
            const size_t space = text.rfind(' ', limit);
            if (space != std::string::npos && space > at) {
                pages.push_back(text.substr(at, space - at));
                at = space + 1;
                continue;
            }
            size_t cut = limit;
            // Bytes of the form 10xxxxxx continue a UTF-8 character; going back over them keeps it
            // whole.
            while (cut > at && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
            // A character wider than the page is split, or the loop would stand still.
            if (cut == at)
                cut = limit;
            pages.push_back(text.substr(at, cut - at));
            at = cut;
            continue;
        }
        // The line end before the next page is the cut itself; the text's last one stays.
        const bool last = end >= text.size();
        pages.push_back(text.substr(at, end - at - (last ? 0 : 1)));
        at = end;
    }
    return pages;
}

float YinSiZhengCeKuangView::addPages(engine::Node* ui, engine::TextLabel* info,
                                      const std::string& text) {
    pages_.clear();
    std::vector<std::string> texts = splitPages(text);
    const engine::Vec2 anchor = info->getAnchorPoint();
    info->setDimensions(640, 0);
    const float x = info->getPositionX();
    float top = info->getPositionY() + (1 - anchor.y) * info->getContentSize().height;
    float height = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        engine::TextLabel* label = info;
        if (!pages_.empty()) {
            // Another copy of the studio's label, so that every page looks like the first.
            engine::Node* file =
                VexoReaderManager::getNodeFromStudio(kTextFile, ALIGN_NONE, SCALE_NONE, 680, 1024);
            label = file ? VexoNodeFinder::getChild<engine::TextLabel>(file, "info") : nullptr;
            if (!label)
                break;
            // Holds the label between its two parents; the old one may have held the last
            // reference.
            engine::RefPtr<engine::TextLabel> keep(label);
            label->removeFromParent();
            ui->addChild(label);
        }
        label->setDimensions(640, 0);
        label->setString(texts[i]);
        const float h = label->getContentSize().height;
        if (h > kMaxPageHeight && texts[i].size() > 1) {
            // Narrow or tall glyphs: this page is cut in two and laid out again.
            std::vector<std::string> halves =
                splitPages(texts[i], (texts[i].size() + 1) / 2, kPageLines / 2);
            // A page such as "a\n" comes back in one piece, as its feed is not counted; it keeps
            // its height rather than being tried for ever.
            if (halves.size() > 1) {
                texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
                texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(i), halves.begin(),
                             halves.end());
                if (label != info)
                    label->removeFromParent();
                // At i = 0 this wraps around and ++i brings it back to 0, which unsigned
                // arithmetic allows; the first half is measured next.
                --i;
                continue;
            }
        }
        // Fixed, so that the label keeps its height with no text in it: showNearPages goes by that
        // size.
        label->setDimensions(640, h);
        label->setString("");  // drawn again only near the view
        // Puts the page's upper edge at `top`: with anchor.y 0.5 and h 200, the anchor lies 100
        // below it.
        label->setPosition(x, top - (1 - anchor.y) * h);
        top -= h;
        height += h;
        pages_.push_back(Page{label, texts[i]});
    }
    return height;
}

std::vector<engine::TextLabel*> YinSiZhengCeKuangView::getPages() const {
    std::vector<engine::TextLabel*> out;
    for (const Page& p : pages_)
        out.push_back(p.label);
    return out;
}

void YinSiZhengCeKuangView::showNearPages() {
    const float h = engine::Director::getInstance()->getWinSize().height;
    for (Page& page : pages_) {
        engine::TextLabel* label = page.label;
        const engine::Size size = label->getContentSize();
        const engine::Vec2 bottom = label->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 upper = label->convertToWorldSpace(engine::Vec2(0, size.height));
        // In a window 1000 high, a page counts as near between -1000 and 2000, so it is filled a
        // screen before it shows.
        const bool near = upper.y > -h && bottom.y < 2 * h;
        if (near && label->getString().empty() && !page.text.empty())
            label->setString(page.text);
        else if (!near && !label->getString().empty())
            label->setString("");
    }
}

bool YinSiZhengCeKuangView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    setClickNode(nullptr);
    engine::Node* close = findNode(closeBar_, "close");
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
    } else if (auto* scroll = dynamic_cast<engine::ScrollView*>(getChildByName("scroll_view"))) {
        scroll->onTouchBegan(touch, event);
    }
    return true;
}

void YinSiZhengCeKuangView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (getClickNode())
        return;
    if (auto* scroll = dynamic_cast<engine::ScrollView*>(getChildByName("scroll_view"))) {
        scroll->onTouchMoved(touch, event);
    }
}

void YinSiZhengCeKuangView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (getClickNode()) {
        // Closes wherever the finger lifts. The view may be gone after this, so nothing follows.
        removeFromParent();
        return;
    }
    if (auto* scroll = dynamic_cast<engine::ScrollView*>(getChildByName("scroll_view"))) {
        scroll->onTouchEnded(touch, event);
    }
}
