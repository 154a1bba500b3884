/*
 * Turns the choice numbers held in VexoData into picture paths and hangs the pictures on named
 * nodes of the UI tree. The made and the ordered donut are read into the same struct, so one set
 * of paint helpers serves both. A finished donut is drawn by capture, kept in VexoData and put
 * into a box slot by placeSaved; onSaveFace then draws both slots into one picture, so the slots
 * have to be filled before it. For a flown icon, addHeZi and addCaiDai run twice: first to start
 * the flight, then from its landing call-back to draw.
 */
#include "game/pack/SaveFaceView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/math/Color.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureProvider.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Paths below this folder run shape, layer folder, file: the ring lies in folder 3, the glaze in 2
// and the drizzle in 1. Decorations lie directly in it.
const std::string kZsBase = "dount/JQ/ZScaozuo/";

std::string num(int n) {
    return std::to_string(n);
}

// The result is in the node's own units, the space its children are positioned in, so the node's
// scale plays no part.
Vec2 centreOf(const Node* node) {
    const Size& s = node->getContentSize();
    return Vec2(s.width / 2, s.height / 2);
}

// Where `node` stands, in window pixels.
Vec2 worldPositionOf(const Node* node) {
    // A position is given in the parent's space, so the parent has to convert it. A node without a
    // parent has nothing to convert through, and its position is returned as it stands.
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The picture of a strip item: its own when it is a sprite, else that of its first sprite.
engine::Texture* pictureOf(Node* node) {
    if (!node)
        return nullptr;
    // A sprite without a texture is not the end of the search: it falls through to its children
    // like a plain node.
    if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getTexture())
        return sprite->getTexture();
    // Depth first, in child order: the whole subtree of one child is searched before the next
    // child.
    for (const auto& child : node->getChildren()) {
        if (engine::Texture* texture = pictureOf(child.get()))
            return texture;
    }
    return nullptr;
}

}  // namespace

SaveFaceView* SaveFaceView::create() {
    return initView(new SaveFaceView());
}

// The result may be null when the screen lacks the node, which is why callers such as fillCentred
// and placeSaved test for it.
Node* SaveFaceView::findUINode(const std::string& name) {
    return findNode(getUINode() ? getUINode() : this, name);
}

// --- donut layers ---

SaveFaceView::Donut SaveFaceView::madeDonut() {
    const VexoData* d = VexoData::getInstance();
    // The values must follow the field order of Donut: shape, dough, glaze, drizzle, decoration.
    // All five are ints, so a swapped pair would still compile and paint the wrong layer.
    return {d->getTianQuanYangShi(), d->getTianQuanYanSe(), d->getTianQuanJiang(),
            d->getTianQuanCaiLiao1(), d->getTianQuanCaiLiao2()};
}

SaveFaceView::Donut SaveFaceView::orderedDonut() {
    const VexoData* d = VexoData::getInstance();
    // Same field order as in madeDonut, read from the order's getters instead of the player's.
    return {d->getXuQiuTianQuanYangShi(), d->getXuQiuTianQuanYanSe(), d->getXuQiuTianQuanJiang(),
            d->getXuQiuTianQuanCaiLiao1(), d->getXuQiuTianQuanCaiLiao2()};
}

void SaveFaceView::fillCentred(Node* node, const std::string& picture) {
    if (!node)
        return;
    // Emptied before the path is tested, so an empty path clears the layer. The paint helpers rely
    // on this for a choice of 0.
    node->removeAllChildren();
    if (picture.empty())
        return;
    Sprite* sprite = Sprite::create(picture);
    node->addChild(sprite);
    sprite->setPosition(centreOf(node));
}

void SaveFaceView::paintRing(Node* node, const Donut& donut) {
    auto* ring = dynamic_cast<Sprite*>(node);
    if (!ring) {
        if (node)
            ENGINE_LOG_DEBUG("donut: \"%s\" is no sprite; its ring is not painted",
                             node->getName().c_str());
        return;
    }
    // Shape 2 with dough 5 gives "2/3/tianquan_5.png" below the base folder. Only the node's own
    // texture changes; the layer children on top of it stay.
    ring->setTexture(kZsBase + num(donut.shape) + "/3/tianquan_" + num(donut.dough) + ".png");
}

// Shape 2 with glaze 3 gives "2/2/jiang_3.png". The shape is part of the path, so after a change
// of shape the ring, glaze and drizzle all have to be painted again.
void SaveFaceView::paintGlaze(Node* node, const Donut& donut) {
    if (!node)
        return;
    fillCentred(VexoNodeFinder::getChild(node, "jiang"),
                donut.glaze >= 1
                    ? kZsBase + num(donut.shape) + "/2/jiang_" + num(donut.glaze) + ".png"
                    : std::string());
}

void SaveFaceView::paintDrizzle(Node* node, const Donut& donut) {
    if (!node)
        return;
    fillCentred(VexoNodeFinder::getChild(node, "cailiao1"),
                donut.drizzle >= 1
                    ? kZsBase + num(donut.shape) + "/1/tiaojiang_" + num(donut.drizzle) + ".png"
                    : std::string());
}

// Decoration 7 gives "zhuangshicailiao_1.png" and 9 gives "zhuangshicailiao_3.png".
void SaveFaceView::paintDecoration(Node* node, const Donut& donut) {
    if (!node)
        return;
    // Decorations are numbered from 7 up; their pictures from 1, the same for every shape.
    fillCentred(VexoNodeFinder::getChild(node, "cailiao2"),
                donut.decoration >= 1
                    ? kZsBase + "zhuangshicailiao_" + num(donut.decoration - 6) + ".png"
                    : std::string());
}

// This and the seven methods below read the game data afresh on each call, so a new choice must be
// stored there before its layer is painted.
void SaveFaceView::addTianTianQuan(Node* node) {
    paintRing(node, madeDonut());
}
void SaveFaceView::addJiangZhi(Node* node) {
    paintGlaze(node, madeDonut());
}
void SaveFaceView::addCaiLiao1(Node* node) {
    paintDrizzle(node, madeDonut());
}
void SaveFaceView::addCaiLiao2(Node* node) {
    paintDecoration(node, madeDonut());
}
void SaveFaceView::addXuQiuTianTianQuan(Node* node) {
    paintRing(node, orderedDonut());
}
void SaveFaceView::addXuQiuJiangZhi(Node* node) {
    paintGlaze(node, orderedDonut());
}
void SaveFaceView::addXuQiuCaiLiao1(Node* node) {
    paintDrizzle(node, orderedDonut());
}
void SaveFaceView::addXuQiuCaiLiao2(Node* node) {
    paintDecoration(node, orderedDonut());
}

// --- frozen pictures ---

RenderTexture* SaveFaceView::capture(const std::vector<std::string>& drawn,
                                     const std::string& reference, void (*store)(RenderTexture*)) {
    // Looked up before the old picture is dropped, so that a missing reference leaves the stored
    // picture untouched.
    Node* ref = findUINode(reference);
    if (!ref) {
        ENGINE_LOG_DEBUG("snapshot: no \"%s\"; the previous picture is kept", reference.c_str());
        return nullptr;
    }
    store(nullptr);  // the previous picture of this slot goes first

    const Size win = engine::Director::getInstance()->getWinSize();
    RenderTexture* picture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    store(picture);

    // Cleared to full transparency, so whatever the drawn nodes don't cover stays see-through when
    // the picture is laid over a box.
    picture->beginWithClear(engine::Color4B(0, 0, 0, 0));
    for (const std::string& name : drawn)
        picture->visitNode(findUINode(name));
    picture->end();

    // The anchor becomes the reference's place as a fraction of the window: at (250, 200) in a
    // window of 1000 × 800 it is (0.25, 0.25). Positioning the picture later therefore positions
    // the reference point, not the middle of the window.
    const Vec2 at = worldPositionOf(ref);
    picture->getSprite()->setAnchorPoint(
        Vec2(win.width > 0 ? at.x / win.width : 0.0f, win.height > 0 ? at.y / win.height : 0.0f));
    const VexoScreenManager* screen = VexoScreenManager::getInstance();
    const Size& refSize = ref->getContentSize();
    // The content size is the reference's size on screen, not the window's, because placeSaved
    // divides by it. A reference 400 units wide at a screen scale of 0.5 gives 200.
    picture->setContentSize(Size(refSize.width * screen->getScreenNodeScaleX(ref),
                                 refSize.height * screen->getScreenNodeScaleY(ref)));
    addChild(picture);
    picture->setPosition(Vec2(-win.width, -win.height));  // off-screen
    return picture;
}

// The lambda captures nothing, which lets it convert to the plain function pointer that capture
// takes; one with captures would not compile.
void SaveFaceView::onSaveTianTianQuan1() {
    capture({"tiantianquan"}, "tiantianquan",
            [](RenderTexture* p) { VexoData::getInstance()->setSaveTianTianQuan1(p); });
}

void SaveFaceView::onSaveTianTianQuan2() {
    capture({"tiantianquan"}, "tiantianquan",
            [](RenderTexture* p) { VexoData::getInstance()->setSaveTianTianQuan2(p); });
}

void SaveFaceView::onSaveFace() {
    RenderTexture* box = capture({"tiantianquan1", "tiantianquan2"}, "hezi",
                                 [](RenderTexture* p) { VexoData::getInstance()->setSaveFace(p); });
    // The show bites into a copy of its pixels: read it while the next screen loads.
    if (box)
        box->readBack();
}

void SaveFaceView::placeSaved(RenderTexture* picture, const std::string& target) {
    Node* slot = findUINode(target);
    if (!picture || !slot)
        return;
    // The game data's reference keeps the picture alive while it moves between parents.
    if (picture->getParent())
        picture->removeFromParent();
    // Comes after the picture has left its old parent, which may be this very slot, and clears
    // what an earlier call put there.
    slot->removeAllChildren();
    slot->addChild(picture);
    picture->setPosition(centreOf(slot));
    const Size& size = picture->getContentSize();
    // Width and height are scaled separately, so the donut gets exactly the slot size whatever
    // screen it was frozen on: a content width of 378 gives 189 / 378 = 0.5. A zero size keeps
    // scale 1 instead of dividing by zero.
    picture->setScaleX(size.width > 0 ? kSavedDonutWidth / size.width : 1.0f);
    picture->setScaleY(size.height > 0 ? kSavedDonutHeight / size.height : 1.0f);
}

void SaveFaceView::addSaveTianTianQuan1() {
    placeSaved(VexoData::getInstance()->getSaveTianTianQuan1(), "tiantianquan1");
}

void SaveFaceView::addSaveTianTianQuan2() {
    placeSaved(VexoData::getInstance()->getSaveTianTianQuan2(), "tiantianquan2");
}

// --- box and ribbon ---

std::vector<std::string> SaveFaceView::boxPictures(int box) {
    if (box < 1)
        return {};
    // The closed lids carry two digits: gaizi_01 to gaizi_09, then gaizi_10 on.
    return {"dount/BZ/hezi/hezi_" + num(box) + ".png",
            "dount/BZ/kaigai/kaigai_" + num(box) + ".png",
            std::string("dount/BZ/hezi/gaizi_") + (box > 9 ? "" : "0") + num(box) + ".png",
            "dount/BZ/hezi/heqian_" + num(box) + ".png"};
}

std::vector<std::string> SaveFaceView::ribbonPictures(int ribbon) {
    if (ribbon < 1)
        return {};
    // The order is a contract with addCaiDai: entries 0 to 2 go to "caidai1" to "caidai3", entry 3
    // is the bow.
    std::vector<std::string> names;
    for (int size = 1; size <= 3; ++size)
        names.push_back("dount/BZ/hezi" + num(size) + "caidai/he" + num(size) + "caidai_" +
                        num(ribbon) + ".png");
    names.push_back("dount/BZ/hudiejie/hudiejie_" + num(ribbon) + ".png");
    return names;
}

void SaveFaceView::decodeAhead(const std::vector<std::string>& pictures) {
    // A first choice of a box or ribbon would read and decode its pictures in the frame it lands
    // (half a megabyte each): the flight gives the decode-ahead time.
    if (engine::TextureProvider* textures = engine::Director::getInstance()->getTextureProvider())
        textures->prefetch(pictures);
}

void SaveFaceView::addHeZi(bool withSparkles, Node* icon, const Vec2& startPoint) {
    // With an icon nothing is drawn yet and withSparkles is not used. The choice is read again on
    // landing, so the box drawn is the one chosen at that moment.
    if (icon) {
        decodeAhead(boxPictures(VexoData::getInstance()->getDressHeZi()));
        addListIcon("hezi", icon, "hezi", startPoint);
        return;
    }
    Node* body = findUINode("hezi");
    Node* open = findUINode("kai");
    Node* closed = findUINode("guan");
    Node* front = findUINode("qian");
    for (Node* part : {body, open, closed, front}) {
        if (part)
            part->removeAllChildren();
    }
    // The old parts are already gone here, so a choice below 1 leaves the box nodes empty.
    const int box = VexoData::getInstance()->getDressHeZi();
    if (box < 1)
        return;
    const std::vector<std::string> parts = boxPictures(box);
    // The indices follow the order in which boxPictures lists its paths.
    fillCentred(body, parts[0]);
    fillCentred(open, parts[1]);
    fillCentred(closed, parts[2]);
    fillCentred(front, parts[3]);
    if (withSparkles && body)
        VexoEffectManager::getInstance()->addDressUpPar(body);
}

void SaveFaceView::addCaiDai(bool withSparkles, Node* icon, const Vec2& startPoint) {
    if (icon) {
        decodeAhead(ribbonPictures(VexoData::getInstance()->getDressCaiDai()));
        addListIcon("hudiejie", icon, "caidai", startPoint);
        return;
    }
    Node* shapes[3] = {findUINode("caidai1"), findUINode("caidai2"), findUINode("caidai3")};
    Node* bow = findUINode("hudiejie");
    for (Node* part : {shapes[0], shapes[1], shapes[2], bow}) {
        if (part)
            part->removeAllChildren();
    }
    const VexoData* data = VexoData::getInstance();
    const int ribbon = data->getDressCaiDai();
    if (ribbon < 1)
        return;
    const std::vector<std::string> parts = ribbonPictures(ribbon);
    for (int i = 0; i < 3; ++i)
        fillCentred(shapes[i], parts[size_t(i)]);
    fillCentred(bow, parts[3]);
    // All three are hidden first, since an earlier call for another box size may have left a
    // different one visible.
    for (Node* shape : shapes) {
        if (shape)
            shape->setVisible(false);
    }
    // Small boxes (1 to 3) take the third shape, middle ones (4 to 6) the second, the rest
    // (no box chosen included) the first.
    const int box = data->getDressHeZi();
    // An index into shapes, one less than the node's number: box 2 gives 2 and shows "caidai3",
    // box 5 gives 1 and shows "caidai2", box 9 gives 0 and shows "caidai1".
    const int shown = (box >= 1 && box <= 3) ? 2 : (box >= 4 && box <= 6) ? 1 : 0;
    if (shapes[shown])
        shapes[shown]->setVisible(true);
    if (withSparkles && bow)
        VexoEffectManager::getInstance()->addDressUpPar(bow);
}

void SaveFaceView::addListIcon(const std::string& target, Node* icon, const std::string& kind,
                               const Vec2& startPoint) {
    // An icon without a picture still gets a blank sprite, because the landing call-back that
    // draws the box or ribbon runs as one of its actions.
    engine::Texture* picture = pictureOf(icon);
    Sprite* flying = picture ? Sprite::createWithTexture(picture) : Sprite::create();
    VexoEffectLayer::getInstance()->addChild(flying);
    flying->setPosition(startPoint);
    flying->setScale(VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));

    engine::Sprite* spinning = flying;
    // Runs alongside the flight below: 2 × (0.15 + 0.15) s makes 0.6 s, the flight time. Change
    // the constants together, as the sprite is removed when the flight ends.
    flying->runAction(engine::Sequence::create(
        engine::Repeat::create(
            engine::Sequence::create(engine::RotateTo::create(kListIconHalfTurnSeconds, 180.0f),
                                     engine::RotateTo::create(kListIconHalfTurnSeconds, 360.0f)),
            2),
        engine::CallFunc::create([spinning] { spinning->setRotation(0.0f); })));

    Node* goal = findUINode(target);
    // Taken once at the start, so the flight does not follow a target that moves. Without a target
    // the sprite spins where it started, and the landing still happens.
    const Vec2 end = goal ? worldPositionOf(goal) : startPoint;
    // The flight holds the screen until it lands, so its call-back never outlives it.
    engine::RefPtr<SaveFaceView> self(this);
    flying->runAction(engine::Sequence::create(engine::MoveTo::create(kListIconFlightSeconds, end),
                                               engine::CallFunc::create([self, kind] {
                                                   // The null icon selects the drawing branch; passing
                                                   // an icon here would start another flight. A kind
                                                   // other than these two draws nothing, and the sprite
                                                   // is just removed.
                                                   if (kind == "hezi")
                                                       self->addHeZi(true, nullptr, Vec2(0, 0));
                                                   else if (kind == "caidai")
                                                       self->addCaiDai(true, nullptr, Vec2(0, 0));
                                               }),
                                               engine::RemoveSelf::create()));
}
