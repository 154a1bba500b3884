/*
 * Drives one animated figure from a table of moods. The four add calls go through turn(), which
 * looks up the row, swaps the animation node and then settles the sounds. The eating loop outlives
 * the call that starts it, so a later mood or onExit() has to stop it.
 */
#include "game/pack/ShowGirlView.h"

#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

namespace {

// Craving isn't skipped when already set: mood_ starts as GIRL_CRAVING, so a skip would leave
// onRun() without an animation.
constexpr GirlMood kMoods[] = {
    {GIRL_CRAVING, "chi_chan_animate.csb", "xiao.mp3", false, false, false},
    {GIRL_EATING, "chi_chi_aniamte.csb", ShowGirlView::kEatingLoop, true, false, true},
    {GIRL_HAPPY, "chi_xiao_animate.csd.csb", "gaoxing.mp3", false, true, true},
    {GIRL_CRYING, "chi_ku_animate.csb", "shengqi.mp3", false, true, true},
};

}  // namespace

ShowGirlView* ShowGirlView::create() {
    return initView(new ShowGirlView());
}

const GirlMood* ShowGirlView::moodOf(int32_t mood) {
    for (const GirlMood& m : kMoods) {
        if (m.mood == mood)
            return &m;
    }
    return nullptr;
}

void ShowGirlView::onRun() {
    removeAllChildren();
    animation_ = nullptr;
    addChan();
}

void ShowGirlView::onExit() {
    if (mood_ == GIRL_EATING)
        VexoSoundManager::getInstance()->onStopLoopEffect(kEatingLoop);
    VexoBaseView::onExit();
}

void ShowGirlView::addChan() {
    turn(GIRL_CRAVING);
}
void ShowGirlView::addChi() {
    turn(GIRL_EATING);
}
void ShowGirlView::addXiao() {
    turn(GIRL_HAPPY);
}
void ShowGirlView::addKu() {
    turn(GIRL_CRYING);
}

// An unknown mood, or a repeated one whose row says skip, returns before anything changes. So
// tapping on while she eats neither restarts the animation nor starts the loop again.
void ShowGirlView::turn(int32_t mood) {
    const GirlMood* m = moodOf(mood);
    if (!m || (m->skippedWhenAlready && mood_ == mood))
        return;
    mood_ = mood;
    if (animation_) {
        animation_->removeFromParent();
        animation_ = nullptr;
    }
    animation_ =
        VexoReaderManager::getActionNodeFromStudio(m->file, ALIGN_CENTER_BOTTOM, SCALE_SMALL, true);
    if (animation_)
        addChild(animation_);
    VexoSoundManager* sound = VexoSoundManager::getInstance();
    if (m->stopsEatingLoop)
        sound->onStopLoopEffect(kEatingLoop);
    if (m->startsEatingLoop)
        sound->onPlayLoopEffect(m->sound);
    else
        sound->onPlayEffect(m->sound);
}
