/*
 * Shows the fresh screenshot in a frame and passes the player's choice on to PrintScreenManager.
 * onRun() builds the pop-up, takes the picture and fits it into the layout; onEnter() and onExit()
 * take over the touches and hide the effect layer for as long as the pop-up is on stage. A touch
 * remembers its button on the way down and acts on release.
 */
#include "game/pack/PrintScreenView.h"

#include <string>

#include "engine/frame/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/pack/PrintScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

PrintScreenView* PrintScreenView::create() {
    return initView(new PrintScreenView());
}

void PrintScreenView::onRun() {
    VexoSoundManager::getInstance()->onPlayEffect("xiangji.mp3");
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* backdrop = engine::Sprite::create("printscreen/printscreen_alpha_bg.png");
    backdrop->setScale(VexoScreenManager::getInstance()->getScreenBigScale680_1024());
    backdrop->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(backdrop);

    engine::Node* ui = VexoReaderManager::getNodeFromStudio680_1024("printscreen/printscreen.csb",
                                                                    ALIGN_CENTER, SCALE_FULL);
    // Without the layout no picture is taken; the backdrop stays, and touches then find no button.
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);

    engine::RenderTexture* capture = PrintScreenManager::getInstance()->printScreen();
    engine::Node* frame = findNode(ui, "png");
    engine::Node* core = findNode(ui, "core");
    if (capture && frame) {
        // A centred anchor lets the position below, the middle of the frame, put the middle of the
        // picture there.
        capture->getSprite()->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size box = frame->getContentSize();
        capture->setPosition(box.width * 0.5f, box.height * 0.5f);
        if (core && win.width > 0 && win.height > 0) {
            // The capture is as large as the window, so dividing the drawn size of "core" by the
            // window size makes it fill "core". A core 340 wide at scale 1 in a 680 wide window
            // gives 0.5. The axes are scaled separately, so the picture may be stretched.
            capture->setScale(core->getContentSize().width * core->getScaleX() / win.width,
                              core->getContentSize().height * core->getScaleY() / win.height);
        }
        frame->addChild(capture);
    }

    // The stretched pop-up keeps its buttons round: the longer axis is shrunk to the shorter.
    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    for (const char* name : {"close", "email", "photo"}) {
        engine::Node* button = findNode(ui, name);
        // Scales of zero or below are skipped, as the divisions below need positive values.
        if (!button || sx <= 0 || sy <= 0)
            continue;
        // With sx 1 and sy 1.25 the button gets a y scale of 0.8, and 0.8 x 1.25 = 1 matches the x
        // axis.
        if (sx <= sy)
            button->setScaleY(sx / sy);
        else
            button->setScaleX(sy / sx);
    }
}

void PrintScreenView::onEnter() {
    // Hidden here and shown again in onExit(); the two must stay paired, or the effects would stay
    // invisible after the pop-up closes.
    VexoEffectLayer::getInstance()->setVisible(false);
    // The listener is kept in a member because onExit() needs the same object to take it off the
    // dispatcher.
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    engine::Node::onEnter();
}

void PrintScreenView::onExit() {
    VexoEffectLayer::getInstance()->setVisible(true);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

bool PrintScreenView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Clears what an earlier touch left, so that a touch beside the buttons does nothing on
    // release.
    setClickNode(nullptr);
    engine::Node* ui = getUINode();
    if (ui) {
        for (const char* name : {"close", "email", "photo"}) {
            engine::Node* button = findNode(ui, name);
            if (getIsClickNode(button, touch->getLocation())) {
                setClickNode(button);
                break;
            }
        }
    }
    // Claims the touch even when no button was hit, so that it stays with the pop-up.
    return true;
}

void PrintScreenView::onTouchMoved(engine::Touch*, engine::Event*) {}

void PrintScreenView::onTouchEnded(engine::Touch*, engine::Event*) {
    // The button found on touch down decides; the release point is not checked again, so sliding
    // off a button still triggers it.
    engine::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    const std::string name = clicked->getName();
    // Saving and mailing leave the pop-up open, so the player can do both with the same capture.
    if (name == "email") {
        PrintScreenManager::getInstance()->sendEmailPrintScreen();
    } else if (name == "photo") {
        PrintScreenManager::getInstance()->savePrintScreen();
    } else if (name == "close") {
        const engine::RefPtr<PrintScreenView> keep(this);  // alive to the end of this call
        VexoUiLayer::getInstance()->removeHideBannerUI(this);
    }
}

void PrintScreenView::onTouchCancelled(engine::Touch*, engine::Event*) {}
