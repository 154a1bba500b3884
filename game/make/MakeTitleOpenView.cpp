/*
 * Loads the order card's animation, paints the ordered donut on it, keeps it hidden for a while
 * and then plays one sequence that ends with the view removing itself. MakeTitleView writes the
 * order to VexoData before it creates this view. The two share no callback: MakeTitleView runs a
 * timer of its own, which has to match the time spent here.
 */
#include "game/make/MakeTitleOpenView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/frame/Director.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;

MakeTitleOpenView* MakeTitleOpenView::create() {
    return initView(new MakeTitleOpenView());
}

void MakeTitleOpenView::onRun() {
    setName("title_open_view");
    addGrayLayer();
    Node* ui = VexoReaderManager::getActionNodeFromStudio("jiqi_title_animate.csb", ALIGN_CENTER,
                                                          SCALE_SMALL, true);
    setUINode(ui);
    addChild(ui);
    Node* card = VexoNodeFinder::getChild(ui, "xuqiu");
    Node* donut = VexoNodeFinder::getChild(card, "tiantianquan");
    addXuQiuTianTianQuan(donut);
    addXuQiuJiangZhi(donut);
    addXuQiuCaiLiao1(donut);
    addXuQiuCaiLiao2(donut);
    ui->setVisible(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kHiddenSeconds),
                                       engine::CallFunc::create([this] { addAction(); }), nullptr));
}

void MakeTitleOpenView::addAction() {
    Node* ui = getUINode();
    ui->setVisible(true);
    if (Node* rays = VexoNodeFinder::getChild(ui, "guang")) {
        // RotateTo takes absolute angles, so the rotation goes back to 0 after each 2 s turn and
        // the next turn starts from the same angle.
        rays->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(1.0f, 180), engine::RotateTo::create(1.0f, 360),
            engine::CallFunc::create([rays] { rays->setRotation(0); }), nullptr)));
    }
    // Read before the scale is set to 0, because the pulses are multiples of the fitted scale: 0.5
    // grows to 0.6, drops to 0.4, returns to 0.6 and settles at 0.5.
    const float s = ui->getScaleX();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ui->setScale(0);
    // The pulses take 3 × 0.5 + 0.25 = 1.75 s and the flight 0.5 s. With kHiddenSeconds that makes
    // the 3.75 s of MakeTitleView::kOrderSeconds; change them together.
    ui->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.2f * s), engine::ScaleTo::create(0.5f, 0.8f * s),
        engine::ScaleTo::create(0.5f, 1.2f * s), engine::ScaleTo::create(0.25f, s),
        engine::Spawn::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width, win.height)),
                              engine::ScaleTo::create(0.5f, 0), nullptr),
        engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
}

bool MakeTitleOpenView::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}
