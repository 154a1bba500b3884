/*
 * Compares the made donut with the ordered one on screen and pays points for the categories that
 * agree. onRun() draws both donuts, then fixes the verdicts in judged_ and their sum in owed_
 * before any timer starts, since later steps only read them. After a pause onDuiBi() runs
 * addDuiBiAction() on both donuts, and award() raises awarded_ towards owed_ as each verdict
 * shows. Whether the view closes by its timer or is taken off the stage early, settle() adds the
 * remainder, and closed_ tells onExit() which of the two happened.
 */
#include "game/make/MakeDuiBiView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintTo.h"
#include "engine/frame/Director.h"
#include "game/achievement/AchievementManager.h"
#include "game/make/MakeStation.h"
#include "game/make/MakeView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

namespace {

// Fills MakeXuQiu in the same field order as orderedValues(). A swap in one of them alone would
// set a made value against a different ordered one.
MakeXuQiu madeValues() {
    const VexoData* d = VexoData::getInstance();
    return {d->getTianQuanYanSe(), d->getTianQuanYangShi(), d->getTianQuanJiang(),
            d->getTianQuanCaiLiao1(), d->getTianQuanCaiLiao2()};
}

MakeXuQiu orderedValues() {
    const VexoData* d = VexoData::getInstance();
    return {d->getXuQiuTianQuanYanSe(), d->getXuQiuTianQuanYangShi(), d->getXuQiuTianQuanJiang(),
            d->getXuQiuTianQuanCaiLiao1(), d->getXuQiuTianQuanCaiLiao2()};
}

}  // namespace

MakeDuiBiView* MakeDuiBiView::create() {
    return initView(new MakeDuiBiView());
}

void MakeDuiBiView::onRun() {
    Node* root = MakeStation::loadPanel(this, "duibi_view", "jiqi_duibi.csb");

    Node* made = VexoNodeFinder::getChild(root, "tiantianquan");
    addTianTianQuan(made);
    addJiangZhi(made);
    addCaiLiao1(made);
    addCaiLiao2(made);
    Node* ordered = VexoNodeFinder::getChild(root, "tiantianquan_xuqiu");
    addXuQiuTianTianQuan(ordered);
    addXuQiuJiangZhi(ordered);
    addXuQiuCaiLiao1(ordered);
    addXuQiuCaiLiao2(ordered);

    // What the donut earns is settled now; the judging only shows it, category by category.
    judged_ = MakeDuiBiTable::judge(madeValues(), orderedValues());
    // award() and settle() both stop at this sum, so the two ways of paying never add up to more
    // than the donut earned.
    owed_ = MakeDuiBiTable::total(judged_);
    runAction(engine::Sequence::create(engine::DelayTime::create(MakeDuiBiTable::kStartSeconds),
                                       engine::CallFunc::create([this] { onDuiBi(); }), nullptr));
}

bool MakeDuiBiView::reportStep(VexoStepReport* out) const {
    // closed_ is tested first because judging_ stays true after the close.
    return MakeStation::report(out, closed_ ? 3 : judging_ ? 2 : 1, {{"points", awarded_, false}});
}

bool MakeDuiBiView::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void MakeDuiBiView::onExit() {
    if (!closed_) {
        // The points go in before the flag is cleared, because adding them may itself make a
        // celebration pending.
        settle();
        // Cut short: its celebration would otherwise open at the end of another donut.
        AchievementManager::getInstance()->setIsAchievementOpen(false);
    }
    SaveFaceView::onExit();
}

void MakeDuiBiView::settle() {
    // With 20 owed and 10 awarded this adds the missing 10. A second call finds both equal and
    // adds nothing.
    if (awarded_ >= owed_)
        return;
    AchievementManager::getInstance()->addAchievementNum(owed_ - awarded_, 0, 0);
    awarded_ = owed_;
}

void MakeDuiBiView::onDuiBi() {
    judging_ = true;
    Node* root = getUINode();
    addDuiBiAction(VexoNodeFinder::getChild(root, "tiantianquan"), true);
    addDuiBiAction(VexoNodeFinder::getChild(root, "tiantianquan_xuqiu"), false);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(MakeDuiBiTable::kCloseSeconds), engine::CallFunc::create([this] {
            MakeStation::close(this, [this](MakeView* machine) {
                // Points are settled and closed_ is set before the machine moves on, so an
                // onExit() from here on neither pays again nor drops the celebration opened below.
                settle();
                closed_ = true;
                machine->changeStep(MAKE_STEP_DONE);
                AchievementManager::getInstance()->addAchievementOpenView();
            });
        }),
        nullptr));
}

void MakeDuiBiView::blinkOn(Node* node, bool agrees) {
    // Green (0, 255, 0) for agreement, red (255, 0, 0) otherwise. Each blink ends on white, which
    // leaves the node untinted.
    const uint8_t r = agrees ? 0 : 255, g = agrees ? 255 : 0;
    const float half = MakeDuiBiTable::kBlinkHalfSeconds;
    node->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::TintTo::create(half, r, g, 0),
                                 engine::TintTo::create(half, 255, 255, 255), nullptr),
        MakeDuiBiTable::kBlinks));
}

void MakeDuiBiView::award(Node* node) {
    // Once settle() has paid the rest, a late call-back adds no points and sends no label.
    if (awarded_ >= owed_)
        return;
    AchievementManager::getInstance()->addAchievementNum(MakeDuiBiTable::kPointsPerCategory, 0, 0);
    awarded_ += MakeDuiBiTable::kPointsPerCategory;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The label flies in world space, while a node's position counts from its parent.
    const Vec2 from = node->getParent()
                          ? node->getParent()->convertToWorldSpace(node->getPosition())
                          : node->getPosition();
    VexoEffectManager::getInstance()->addFlyLabel("10", from, Vec2(win.width / 2, win.height));
}

void MakeDuiBiView::addDuiBiAction(Node* node, bool made) {
    if (!node)
        return;
    // Entry 0 is the ring, which is the donut node itself and is judged without delay. The entries
    // from 1 on name a layer inside it.
    const DuiBiCategory& ring = judged_[0];
    if (made && ring.points > 0)
        award(node);
    blinkOn(node, ring.agrees);
    for (size_t i = 1; i < judged_.size(); ++i) {
        const DuiBiCategory category = judged_[i];
        Node* layer = VexoNodeFinder::getChild(node, category.layer);
        // An empty layer has nothing to tint, so its category is passed over. Points it may carry
        // stay in owed_ until settle() adds them.
        if (!layer || layer->getChildrenCount() < 1)
            continue;
        Node* shown = layer->getChildren().front().get();
        // The delay runs on the very child it will tint, and the category is captured by value
        // because the call-back outlives this loop.
        shown->runAction(
            engine::Sequence::create(engine::DelayTime::create(category.delay),
                                     engine::CallFunc::create([this, shown, made, category] {
                                         if (made && category.points > 0)
                                             award(shown);
                                         blinkOn(shown, category.agrees);
                                     }),
                                     nullptr));
    }
}
