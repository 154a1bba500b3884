/*
 * Builds a more-games button from its studio file and keeps it animated, for the home screen and
 * the button bar alike. Both onRun methods load the UI, store it as the UI node and then call
 * addAction, which finds the button through that node. Each button's own loop advances one shared
 * picture number. Only the home button goes on to the delayed slide-in and the pop-out, and a tap
 * puts an AppView on the running scene.
 */
#include "game/promo/MoreGamesView.h"

#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureProvider.h"
#include "game/frame/VexoScreenManager.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

namespace {
// A new button shows picture 1 whatever this number is: built while it stands at 5, it shows 1
// first and then 6.
int gPictureNumber = 1;
// The number outlives the buttons, so it has to be registered here to start a new run at 1.
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "MoreGamesView",
                                          [] { MoreGamesView::resetPictureNumber(); });

// Runs 1 to 7 and wraps: 3 gives 4, 7 gives 1.
int nextPicture(int n) {
    return n >= 7 ? 1 : n + 1;
}

std::string pictureName(int n) {
    return "moregames/" + std::to_string(n) + ".png";
}

// The picture that comes round next is decoded ahead while this one shows: read as it came
// round, each cost its frame up to a millisecond, and again after every purge.
void decodeNextAhead() {
    if (engine::TextureProvider* textures = engine::Director::getInstance()->getTextureProvider())
        textures->prefetch({pictureName(nextPicture(gPictureNumber))});
}
}  // namespace

int MoreGamesView::getPictureNumber() {
    return gPictureNumber;
}

void MoreGamesView::resetPictureNumber() {
    gPictureNumber = 1;
}

MoreGamesView* MoreGamesView::create() {
    return initView(new MoreGamesView());
}

MoreGamesBtnView* MoreGamesBtnView::create() {
    return initView(new MoreGamesBtnView());
}

engine::Node* MoreGamesView::button() const {
    return VexoNodeFinder::getChild(getUINode(), "moregames");
}

void MoreGamesView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio(
        "moregames/moregames.csb", ALIGN_LEFT_BOTTOM, SCALE_FULL_X, 680, 1024);
    setUINode(ui);
    addChild(ui);
    addAction();
}

void MoreGamesBtnView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("moregames/moregames_btn.csb",
                                                            ALIGN_NONE, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    // The scale must be set before addAction, which measures the sparkle's path from it.
    if (engine::Node* face = button())
        face->setScale(0.4f);
    addAction();
}

void MoreGamesView::addAction() {
    // Without a sprite named "moregames" nothing is dressed, and no loop or slide starts.
    auto* face = dynamic_cast<engine::Sprite*>(button());
    if (!face)
        return;
    face->setTexture("moregames/mainbtn_more_zh.png");
    const engine::Size size = face->getContentSize();
    engine::Sprite* icon = engine::Sprite::create("moregames/1.png");
    icon->setName("icon");
    // The cycle below finds the icon again by this tag.
    icon->setTag(0);
    // Position and scale are in the face's unscaled space, so on the bar's button the icon ends up
    // at 1.85 x 0.4 = 0.74 of its size.
    icon->setPosition(size.width / 2, size.height / 2);
    icon->setScale(1.85f);
    face->addChild(icon, -1);
    decodeNextAhead();
    // The loop runs on the face, so it ends with the node it captures. The number moves on before
    // the prefetch, which therefore asks for the picture after the one just shown.
    face->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kCycleSeconds), engine::CallFunc::create([face] {
            gPictureNumber = nextPicture(gPictureNumber);
            if (auto* picture = dynamic_cast<engine::Sprite*>(face->getChildByTag(0)))
                picture->setTexture(pictureName(gPictureNumber));
            decodeNextAhead();
        }),
        nullptr)));

    // The sparkle runs round the button's corners, a side a second.
    const float halfW = size.width * face->getScaleX() / 2;
    // The sparkle is added to the UI node and not to the face, so the face's scale has to be
    // multiplied in: a face 200 wide at 0.4 gives corners 40 to each side of its position.
    const float halfH = size.height * face->getScaleY() / 2;
    const engine::Vec2 at = face->getPosition();
    const engine::Vec2 topLeft(at.x - halfW, at.y + halfH), topRight(at.x + halfW, at.y + halfH);
    const engine::Vec2 bottomRight(at.x + halfW, at.y - halfH),
        bottomLeft(at.x - halfW, at.y - halfH);
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create("moregames/anniu_gen.plist");
    sparkle->setPosition(topLeft);
    getUINode()->addChild(sparkle);
    // The last move ends at the starting corner, so the four-second lap repeats without a jump.
    sparkle->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1, topRight), engine::MoveTo::create(1, bottomRight),
        engine::MoveTo::create(1, bottomLeft), engine::MoveTo::create(1, topLeft), nullptr)));

    if (dynamic_cast<MoreGamesBtnView*>(this))
        return;
    AddMoreView* addMore = AddMoreView::create();
    if (addMore) {
        addMore->setName("addMoreView");
        addMore->setPosition(size.width / 2, size.height / 2);
        face->addChild(addMore, -10);
    }
    // The face stays hidden for the first second, until it can be moved out to the left and slid
    // in.
    face->setVisible(false);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([face, addMore] {
            face->setVisible(true);
            const engine::Vec2 home = face->getPosition();
            const float worldX = face->convertToWorldSpaceAR(engine::Vec2()).x;
            const float scaledWidth = face->getContentSize().width *
                                      VexoScreenManager::getInstance()->getScreenNodeScaleX(face);
            // Puts the face's anchor one scaled width left of the window's edge. With home.x and
            // worldX both 100 and a width of 150, it starts at 100 - 250 = -150.
            face->setPositionX(home.x - (worldX + scaledWidth));
            // The pop-out waits for the end of the slide, so the apps come out of a button at
            // rest.
            face->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, home),
                                                     engine::CallFunc::create([addMore] {
                                                         if (addMore)
                                                             addMore->play_anim();
                                                     }),
                                                     nullptr));
        }),
        nullptr));
}

// Only a touch that begins on the button is claimed; onTouchEnded then opens the wall wherever the
// finger lifts.
bool MoreGamesView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return getIsClickNode(button(), touch->getLocation());
}

void MoreGamesView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    AppView* wall = AppView::create();
    if (scene && wall)
        scene->addChild(wall);
}
