#include "game/privacy/YinSiZhengCeKuangView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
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
    if (auto* info = VexoNodeFinder::getChild<engine::TextLabel>(ui, "info")) {
        info->setDimensions(640, 0);
        info->setString(text);
        rendered = info->getContentSize().height;
        info->setDimensions(640, rendered + 50);
    }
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
    const float contentHeight = (rendered + 50) * ui->getScaleX() + win.height * 0.25f;
    scroll->setContentSize(engine::Size(win.width, contentHeight));
    ui->setPositionY(ui->getPositionY() + (contentHeight - win.height));
    scroll->setContentOffset(scroll->minContainerOffset(), false);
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
        removeFromParent();
        return;
    }
    if (auto* scroll = dynamic_cast<engine::ScrollView*>(getChildByName("scroll_view"))) {
        scroll->onTouchEnded(touch, event);
    }
}
