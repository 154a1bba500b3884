#pragma once

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/pack/DressUpListView.h"
#include "game/pack/DressUpView.h"
#include "game/pack/SaveFaceView.h"
#include "game/pack/ShowView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/support/FrontTest.h"

// What the player made of one donut, as the machine leaves it in the game data.
struct MadeDonut {
    int shape, dough, glaze, drizzle, decoration;
};

// The started game with the generated asset pack and a recording audio engine; helpers that
// freeze the level's two donuts from game-data values (as the glazing station does), open the
// packaging screen and the show, and touch their nodes as a player would.
class PackTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        engine::AudioEngine::setCurrent(&audio);
        beforeStart();
        startGame();
    }
    // Runs just before the game starts (a drawing device goes in here).
    virtual void beforeStart() {}

    // Paints a "tiantianquan" from each donut's values and freezes it into the first and second
    // donut picture of the game data, on a glazing board of the fit scale in the window's middle.
    void freezeDonuts(const MadeDonut& first, const MadeDonut& second) {
        engine::RefPtr<SaveFaceView> board(SaveFaceView::create());
        engine::Node* ui = engine::Node::create();
        const float scale = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
        ui->setScale(scale);
        board->addChild(ui);
        board->setUINode(ui);
        engine::Sprite* ring = engine::Sprite::create();
        ring->setName("tiantianquan");
        ring->setScale(0.9f);
        ring->setPosition(340, 470);
        ui->addChild(ring);
        scene->addChild(board.get());
        VexoData* data = VexoData::getInstance();
        for (int i = 0; i < 2; ++i) {
            const MadeDonut& d = i == 0 ? first : second;
            data->setTianQuanYangShi(d.shape);
            data->setTianQuanYanSe(d.dough);
            data->setTianQuanJiang(d.glaze);
            data->setTianQuanCaiLiao1(d.drizzle);
            data->setTianQuanCaiLiao2(d.decoration);
            board->addTianTianQuan(ring);
            ring->removeAllChildren();
            for (const char* layer : {"jiang", "cailiao1", "cailiao2"}) {
                engine::Node* node = engine::Node::create();
                node->setName(layer);
                node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                node->setContentSize(engine::Size(280, 280));
                node->setPosition(ring->getContentSize().width / 2,
                                  ring->getContentSize().height / 2);
                ring->addChild(node);
            }
            board->addJiangZhi(ring);
            board->addCaiLiao1(ring);
            board->addCaiLiao2(ring);
            if (i == 0)
                board->onSaveTianTianQuan1();
            else
                board->onSaveTianTianQuan2();
        }
        board->removeFromParent();
    }
    void freezeTwoDonuts() { freezeDonuts({1, 1, 3, 2, 9}, {3, 2, 6, 5, 11}); }

    DressUpView* openPackaging() {
        VexoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
        auto* screen = dynamic_cast<DressUpView*>(VexoMainLayer::getInstance()->getUINode());
        advance(0.6);  // the strip slides in
        return screen;
    }
    // Opens the show and closes the guess-you-like pop-up that comes over it.
    ShowView* openShow() {
        VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
        auto* show = dynamic_cast<ShowView*>(VexoMainLayer::getInstance()->getUINode());
        frame();
        if (CaiNiXiHuanView* popUp = promotion()) {
            tapNode(popUp->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
            advance(0.6);
        }
        return show;
    }
    CaiNiXiHuanView* promotion() const {
        for (const auto& child : VexoUiLayer::getInstance()->getChildren()) {
            if (auto* popUp = dynamic_cast<CaiNiXiHuanView*>(child.get()))
                return popUp;
        }
        return nullptr;
    }

    // The child of `parent` named `name` with tag `tag` (any tag when -2).
    static engine::Node* child(engine::Node* parent, const std::string& name, int tag = -2) {
        for (const auto& c : parent->getChildren()) {
            if (c->getName() == name && (tag == -2 || c->getTag() == tag))
                return c.get();
        }
        return nullptr;
    }
    // Item `n` of the packaging strip.
    static VexoListIconView* stripItem(DressUpView* screen, int n) {
        for (const auto& icon : screen->getList()->getIcons()) {
            if (icon->getIconNum() == n)
                return icon.get();
        }
        return nullptr;
    }
    void tapItem(DressUpView* screen, int n) {
        tapNode(stripItem(screen, n));
        advance(0.7);  // the item flies into place
    }
    // A finger from `from` to `to` (window pixels) in `steps` moves, lifted there.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 8) {
        touch(engine::InputEvent::Type::TouchDown, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            const engine::Vec2 at = from + (to - from) * (float(i) / float(steps));
            touch(engine::InputEvent::Type::TouchMove, at.x, at.y);
            frame();
        }
        touch(engine::InputEvent::Type::TouchUp, to.x, to.y);
    }
    void dragNode(engine::Node* node, engine::Node* onto) { drag(centreOf(node), centreOf(onto)); }
    // Both donuts into the two slots of the chosen box, the fly-backs over.
    void boxBothDonuts(DressUpView* screen) {
        engine::Node* ui = screen->getUINode();
        dragNode(ui->getChildByName("tiantianquan1"), child(ui, "quan", 1));
        advance(0.4);
        dragNode(ui->getChildByName("tiantianquan2"), child(ui, "quan", 2));
        advance(0.4);
    }
    // Taps the first child (the picture) of a node, as the lids are hit.
    void tapPicture(engine::Node* node) { tapNode(node->getChildren().front().get()); }

    int particles(const std::string& file) const {
        int n = 0;
        for (const auto& c : VexoEffectLayer::getInstance()->getChildren()) {
            auto* p = dynamic_cast<engine::ParticleSystem*>(c.get());
            n += p && p->getFile().find(file) != std::string::npos;
        }
        return n;
    }
    int played(const std::string& file) const {
        int n = 0;
        for (const std::string& call : audio.calls())
            n += call.rfind("playEffect " + file + " ", 0) == 0;
        return n;
    }
    // Whether a loop of `file` started and not stopped is playing.
    bool looping(const std::string& file) const {
        const std::string start = "playEffect " + file + " loop=1 ";
        int live = 0;
        for (const std::string& call : audio.calls()) {
            if (call.rfind(start, 0) != 0)
                continue;
            const unsigned handle = unsigned(std::stoul(call.substr(call.rfind("-> ") + 3)));
            for (unsigned h : audio.playing())
                live += h == handle;
        }
        return live > 0;
    }

    VexoData* data() const { return VexoData::getInstance(); }
    CURRENTSCENE current() const { return VexoScreenManager::getInstance()->getCurrentScene(); }

    engine::RecordingAudioEngine audio;
};
