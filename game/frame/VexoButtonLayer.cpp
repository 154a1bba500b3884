/*
 * Builds one shared bar of buttons and animates it between a folded and an unfolded state. The
 * first getInstance() runs onRun(), which makes and places the buttons and starts a fold. No flag
 * says whether the bar is unfolded: the visibility of setOff_ stands for it, and the touch
 * handling reads that. changeScene() takes the bar's look from the scene table, and onNext() reads
 * the same table when pressed. Column moves go through moveButton(), so a new fold or unfold
 * replaces the one in progress.
 */
#include "game/frame/VexoButtonLayer.h"

#include <string>

#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/Spawn.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/frame/VexoViewSlots.h"
#include "game/host/VexoSDKManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoSoundManager.h"

using engine::Vec2;

namespace {

engine::RefPtr<VexoButtonLayer> gInstance;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::Nodes, "VexoButtonLayer",
                                          [] { VexoButtonLayer::resetInstance(); });

// The fit scale for a 680 x 1024 design, worked out at each call: a 1360 x 1536 window gives
// min(2, 1.5) = 1.5.
float smallScale() {
    return VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

void clickSound() {
    VexoSoundManager::getInstance()->onPlayEffect(VexoButtonLayer::kClickSound);
}

}  // namespace

// Returns null when init() fails, and the next call tries again. The static reference is set
// before onRun(), so a getInstance() made during the build gets this object instead of starting a
// second one.
VexoButtonLayer* VexoButtonLayer::getInstance() {
    if (!gInstance) {
        auto* layer = new VexoButtonLayer();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        gInstance = layer;
        layer->onRun();
    }
    return gInstance.get();
}

void VexoButtonLayer::resetInstance() {
    gInstance = nullptr;
}

// One picture serves all three states of the item. The callback passes on the pressed item, so a
// tapped handler gets a sender that is not null.
engine::MenuItemImage* VexoButtonLayer::makeButton(const char* picture,
                                                   void (VexoButtonLayer::*handler)(engine::Ref*)) {
    auto* button = engine::MenuItemImage::create(
        picture, picture, picture,
        [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
    button->setScale(smallScale());
    // Named after its picture ("mainbtn_next"), so that scripts and tests can find it.
    const std::string name = picture;
    button->setName(name.substr(0, name.rfind('.')));
    return button;
}

// The margin is scaled along with the picture: a width of 80 at scale 1.5 gives (80 + 10) * 1.5 =
// 135. setOn_ must exist already.
float VexoButtonLayer::getStep() const {
    return (setOn_->getContentSize().width + margin_) * smallScale();
}

void VexoButtonLayer::onRun() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    setOn_ = makeButton("mainbtn_set_on.png", &VexoButtonLayer::onSetOn);
    setOff_ = makeButton("mainbtn_set_off.png", &VexoButtonLayer::onSetOff);
    home_ = makeButton("mainbtn_home.png", &VexoButtonLayer::onHome);
    // The picture shows the present state and the handler does the opposite: the item drawn as on
    // switches the sound off.
    musicOn_ = makeButton("mainbtn_music_on.png", &VexoButtonLayer::onMusicOff);
    musicOff_ = makeButton("mainbtn_music_off.png", &VexoButtonLayer::onMusicOn);
    next_ = makeButton("mainbtn_next.png", &VexoButtonLayer::onNext);
    save_ = makeButton("mainbtn_save.png", &VexoButtonLayer::onSave);
    common_ = makeButton("mainbtn_common.png", &VexoButtonLayer::onCommon);
    map_ = makeButton("mainbtn_map.png", &VexoButtonLayer::onMap);
    setOn_->setPosition(0, 0);
    setOff_->setPosition(0, 0);

    columnMenu_ =
        engine::Menu::create({home_, musicOn_, musicOff_, save_, common_, map_, setOn_, setOff_});
    addChild(columnMenu_);
    columnMenu_->setPosition(0, 0);
    engine::Menu* nextMenu = engine::Menu::create({next_});
    addChild(nextMenu);
    nextMenu->setPosition(0, 0);

    next_->setPosition(
        win.width - (next_->getContentSize().width * 0.5f + margin_) * next_->getScaleX(),
        180.0f * (win.height / 1024.0f));
    // Both targets are fixed here from the scale makeButton() set, equal in x and y: at scale 1.5
    // the button swings between 1.2 and 1.8.
    next_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(1.5f, 0.8f * next_->getScaleX()),
        engine::ScaleTo::create(1.5f, 1.2f * next_->getScaleY()), nullptr)));

    const engine::Rect& safe = director->getSafeAreaRect();
    // What the safe area leaves at the top, cut to whole pixels: a window 1024 high with a safe
    // area 960 high from y = 20 gives 44, and the column starts at 1024 - 44 - 60 = 920.
    const float topInset =
        static_cast<float>(static_cast<int>(win.height - safe.size.height - safe.origin.y));
    columnMenu_->setPosition(
        (setOn_->getContentSize().width * 0.5f + margin_) * setOn_->getScaleX(),
        win.height - topInset - 60.0f * (win.height / 1024.0f));

    // The view joins the layer, not the column menu, so the fold and unfold moves add the menu's
    // position to its target.
    if (VexoViewSlots::moreGamesButton)
        moreGames_ = VexoViewSlots::moreGamesButton();
    if (moreGames_)
        addChild(moreGames_);

    onSetOff(nullptr);
}

void VexoButtonLayer::onEnter() {
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
    engine::Layer::onEnter();
}

// setOff_ appears 0.3 s after an unfold begins and goes 0.3 s after a fold begins, so touches pass
// through at the start of an unfold and are still taken during a fold.
bool VexoButtonLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // A bar left unfolded on a screen that hides it must not swallow that screen's taps.
    return isVisible() && setOff_ && setOff_->isVisible();
}

void VexoButtonLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    onSetOff(nullptr);
}

// Sets the next button directly, without sparkle or chime. Where barButtons is true, a later
// onNextVisible(true) does nothing unless the button was hidden in between.
void VexoButtonLayer::changeScene() {
    const VexoSceneEntry& entry =
        VexoSceneTable::getEntry(VexoScreenManager::getInstance()->getCurrentScene());
    setVisible(entry.barVisible);
    next_->setVisible(entry.barButtons);
    map_->setVisible(entry.barButtons);
}

void VexoButtonLayer::onNextVisible(bool visible) {
    // Hiding goes through in either state; showing acts only on a hidden button, so repeated calls
    // add no further particles or chimes.
    if (!next_->isVisible() || !visible) {
        next_->setVisible(visible);
        if (visible) {
            VexoEffectLayer::getInstance()->addParticle("xiaoxing.plist", next_);
            VexoSoundManager::getInstance()->onPlayEffect(kNextSound);
        }
    }
}

void VexoButtonLayer::moveButton(engine::Node* button, const Vec2& to, float angle, bool unfolding,
                                 bool hideAfter) {
    if (!button)
        return;
    // Also drops the pending Hide of a fold, which would otherwise make a button vanish after it
    // was unfolded again.
    button->stopAllActions();
    engine::ActionInterval* move = engine::MoveTo::create(0.3f, to);
    engine::Action* eased = unfolding
                                ? static_cast<engine::Action*>(engine::EaseBackOut::create(move))
                                : static_cast<engine::Action*>(engine::EaseBackIn::create(move));
    // The argument list ends at its first null: without hideAfter, the null in place of Hide
    // closes the sequence, otherwise the last one does.
    button->runAction(engine::Sequence::create(
        engine::Spawn::create(eased, engine::RotateTo::create(0.3f, angle), nullptr),
        engine::RotateTo::create(0.1f, 0), hideAfter ? engine::Hide::create() : nullptr, nullptr));
}

void VexoButtonLayer::onSetOn(engine::Ref*) {
    clickSound();
    const float step = getStep();
    setOn_->stopAllActions();
    setOn_->runAction(engine::Sequence::create(engine::RotateTo::create(0.15f, 60),
                                               engine::RotateTo::create(0.15f, 0),
                                               engine::Hide::create(), nullptr));
    setOff_->stopAllActions();
    setOff_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(), nullptr));
    home_->setVisible(true);
    moveButton(home_, Vec2(step, 0), 60, true, false);
    // Both music buttons move to the same slot, as only the one matching the sound state is
    // visible.
    updateMusicButtons();
    moveButton(musicOn_, Vec2(0, -step), -60, true, false);
    moveButton(musicOff_, Vec2(0, -step), -60, true, false);
    save_->setVisible(true);
    moveButton(save_, Vec2(0, -2 * step), -60, true, false);
    common_->setVisible(true);
    moveButton(common_, Vec2(0, -3 * step), -60, true, false);
    moveButton(map_, Vec2(0, -4 * step), -60, true, false);
    if (moreGames_) {
        // One slot below the last visible button: with a step of 90, five slots put the view 90 *
        // 5 + 20 = 470 below the column's origin, and four put it 380 below.
        const float n = map_->isVisible() ? 5.0f : 4.0f;
        moveButton(
            moreGames_,
            Vec2(columnMenu_->getPositionX(), columnMenu_->getPositionY() - (step * n + 20.0f)),
            -60, true, false);
    }
}

void VexoButtonLayer::onSetOff(engine::Ref* sender) {
    if (sender)
        clickSound();
    const float step = getStep();
    setOn_->stopAllActions();
    setOn_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(), nullptr));
    setOff_->stopAllActions();
    setOff_->runAction(engine::Sequence::create(engine::RotateTo::create(0.15f, 60),
                                                engine::RotateTo::create(0.15f, 0),
                                                engine::Hide::create(), nullptr));
    moveButton(home_, Vec2(0, 0), 60, false, true);
    moveButton(musicOn_, Vec2(0, 0), -60, false, true);
    moveButton(musicOff_, Vec2(0, 0), -60, false, true);
    moveButton(save_, Vec2(0, 0), -60, false, true);
    moveButton(common_, Vec2(0, 0), -60, false, true);
    // The map button is not hidden: where the scene shows it, it stays one step below the settings
    // button while the bar is folded. That is why the more-games view folds to two steps with it
    // and one without.
    moveButton(map_, Vec2(0, -step), -60, false, false);
    if (moreGames_) {
        const float n = map_->isVisible() ? 2.0f : 1.0f;
        moveButton(
            moreGames_,
            Vec2(columnMenu_->getPositionX(), columnMenu_->getPositionY() - (step * n + 20.0f)),
            -60, false, false);
    }
}

void VexoButtonLayer::updateMusicButtons() {
    const bool on = VexoSoundManager::getInstance()->getIsSound();
    musicOn_->setVisible(on);
    musicOff_->setVisible(!on);
}

// The fold gets a null sender so that one click is heard, not two.
void VexoButtonLayer::onHome(engine::Ref*) {
    onSetOff(nullptr);
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    clickSound();
}

void VexoButtonLayer::onMap(engine::Ref*) {
    onSetOff(nullptr);
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    clickSound();
}

void VexoButtonLayer::onMusicOff(engine::Ref*) {
    clickSound();
    VexoSoundManager::getInstance()->onStopSound();
    updateMusicButtons();
}

void VexoButtonLayer::onMusicOn(engine::Ref*) {
    clickSound();
    VexoSoundManager::getInstance()->onPlaySound();
    updateMusicButtons();
}

// The entry is looked up at the press. The screen passed on is null once it has been removed,
// which the entry's function must allow for.
void VexoButtonLayer::onNext(engine::Ref*) {
    clickSound();
    const VexoSceneEntry& entry =
        VexoSceneTable::getEntry(VexoScreenManager::getInstance()->getCurrentScene());
    if (entry.next)
        entry.next(VexoMainLayer::getInstance()->getUINode());
}

void VexoButtonLayer::onSave(engine::Ref*) {
    engine::Node* popUp = VexoViewSlots::printScreen ? VexoViewSlots::printScreen() : nullptr;
    if (popUp)
        VexoUiLayer::getInstance()->addHideBannerUI(popUp);
    clickSound();
    VexoEffectManager::getInstance()->playToBigToSmall(save_);
}

void VexoButtonLayer::onCommon(engine::Ref*) {
    VexoSDKManager::showCommon();
    clickSound();
    // Back to the base scale first, so the effect starts from the button's normal size even if its
    // scale has changed since.
    common_->setScale(smallScale());
    VexoEffectManager::getInstance()->playToBigToSmall(common_);
}
