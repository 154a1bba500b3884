/*
 * Draws the next order, stores it in VexoData, paints it on the card and moves the parent machine
 * on to the dough step, after a delay for an order or at once without one. MakeView calls addXuQiu
 * before each donut, once this view is its child, because the machine is reached through
 * getParent. Touches only zoom the card, and the card's opacity carries the zoom state from one
 * touch to the next.
 */
#include "game/make/MakeTitleView.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "game/achievement/AchievementManager.h"
#include "game/make/MakeTitleOpenView.h"
#include "game/make/MakeView.h"
#include "game/make/MakeXuQiu.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;

MakeTitleView* MakeTitleView::create() {
    return initView(new MakeTitleView());
}

void MakeTitleView::onRun() {
    setName("title_view");
    Node* ui = VexoReaderManager::getActionNodeFromStudio("jiqi_title.csb", ALIGN_RIGHT_TOP,
                                                          SCALE_SMALL, true);
    setUINode(ui);
    addChild(ui);
    // Shown when the first donut to order starts.
    ui->setVisible(false);
}

void MakeTitleView::addXuQiu() {
    auto* machine = dynamic_cast<MakeView*>(getParent());
    VexoData* data = VexoData::getInstance();
    Node* card = findUINode("xuqiu");
    if (data->getSelectModel() == 1) {
        // Setting the flavour after this call does no harm: the dough step has no transition, so
        // nothing is painted from the flavour yet.
        if (machine)
            machine->changeStep(MAKE_STEP_DOUGH);
        data->setTianQuanYanSe(1);
        if (card)
            card->setVisible(false);
        return;
    }

    const AchievementManager* achievements = AchievementManager::getInstance();
    // The random source and the lock test are passed in as functions, so draw itself needs neither
    // std::rand nor the achievement manager.
    const MakeXuQiu order =
        MakeXuQiu::draw([] { return std::rand(); },
                        [achievements](const std::string& kind, int value) {
                            return achievements->getAchievementNodeIsLock(kind, value);
                        });
    data->setXuQiuTianQuanYanSe(order.yanSe);
    data->setXuQiuTianQuanYangShi(order.yangShi);
    data->setXuQiuTianQuanJiang(order.jiang);
    data->setXuQiuTianQuanCaiLiao1(order.caiLiao1);
    data->setXuQiuTianQuanCaiLiao2(order.caiLiao2);
    // The donut being made takes the ordered flavour right away; MakeView later picks the dough
    // pictures by it.
    data->setTianQuanYanSe(order.yanSe);

    Node* donut = VexoNodeFinder::getChild(card, "tiantianquan");
    addXuQiuTianTianQuan(donut);
    addXuQiuJiangZhi(donut);
    addXuQiuCaiLiao1(donut);
    addXuQiuCaiLiao2(donut);

    if (machine) {
        if (MakeTitleOpenView* popUp = MakeTitleOpenView::create())
            machine->addChild(popUp, MakeView::kOrderPopUpZOrder);
    }
    // Runs beside the pop-up's own sequence rather than being started by it, so the card appears
    // as the flying donut arrives.
    runAction(engine::Sequence::create(engine::DelayTime::create(kOrderSeconds),
                                       engine::CallFunc::create([this] {
                                           // The parent is looked up again when the timer fires
                                           // instead of keeping the pointer from above.
                                           if (auto* screen = dynamic_cast<MakeView*>(getParent()))
                                               screen->changeStep(MAKE_STEP_DOUGH);
                                           getUINode()->setVisible(true);
                                           VexoEffectLayer::getInstance()->setVisible(true);
                                       }),
                                       nullptr));
}

bool MakeTitleView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    Node* card = findUINode("xuqiu");
    if (!card)
        return false;
    // While the card is shrinking (253) neither this test nor the one for a small card holds, so
    // the touch falls through unclaimed.
    if (card->getOpacity() == kEnlarged) {
        // Any touch shrinks the enlarged card, and still goes on to the screen below.
        card->setOpacity(kShrinking);
        // Stops a zoom-in that is still running, which would otherwise set the scale against the
        // shrinking.
        card->stopAllActions();
        card->runAction(engine::Sequence::create(
            engine::ScaleTo::create(kZoomSeconds, kSmallScale),
            engine::CallFunc::create([card] { card->setOpacity(kSmall); }), nullptr));
        return false;
    }
    if (card->getOpacity() == kSmall && getIsClickNode(card, touch->getLocation())) {
        setClickNode(card);
        // The state changes on touch down although the growing starts on release, so a further
        // touch in between already counts as one on an enlarged card.
        card->setOpacity(kEnlarged);
        return true;
    }
    return false;
}

void MakeTitleView::onTouchEnded(engine::Touch*, engine::Event*) {
    // Set only by a touch that began on the small card; the touch that shrinks it leaves this
    // null, so its release cannot enlarge the card again.
    Node* card = getClickNode();
    if (!card || card->getName() != "xuqiu")
        return;
    card->stopAllActions();
    card->runAction(engine::ScaleTo::create(kZoomSeconds, kZoomScale));
}
