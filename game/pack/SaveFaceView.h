#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "game/drag/VexoDropView.h"
#include "game/state/VexoData.h"

// The base of every screen that shows a donut or a gift box. It paints a donut in layers from
// the player's choices or from the customer's order, both held in the game data; it freezes the
// finished donuts and the filled box into off-screen pictures that the game data keeps for the
// next screens; and it draws the chosen box and ribbon, flying a chosen strip item into place.
//
// A donut node is a sprite (its own picture is the dough ring) with the layer children "jiang"
// (glaze), "cailiao1" (drizzle) and "cailiao2" (decoration). The box parts are nodes of the UI
// node: "hezi", "kai", "guan", "qian", "caidai1", "caidai2", "caidai3" and "hudiejie".
class SaveFaceView : public VexoDropView {
  public:
    static SaveFaceView* create();
    const char* getClassName() const override { return "SaveFaceView"; }

    // The made donut: the ring of the chosen shape and dough colour as the node's own picture,
    // then the glaze, drizzle and decoration layers (a choice of 0 or less leaves its layer
    // empty). Each layer is emptied before it is painted again. A null node is ignored.
    void addTianTianQuan(engine::Node* node);
    void addJiangZhi(engine::Node* node);
    void addCaiLiao1(engine::Node* node);
    void addCaiLiao2(engine::Node* node);
    // The same from the customer's order.
    void addXuQiuTianTianQuan(engine::Node* node);
    void addXuQiuJiangZhi(engine::Node* node);
    void addXuQiuCaiLiao1(engine::Node* node);
    void addXuQiuCaiLiao2(engine::Node* node);

    // Freezes the UI node's "tiantianquan" into the game data's first (second) donut picture.
    void onSaveTianTianQuan1();
    void onSaveTianTianQuan2();
    // Freezes the two boxed donuts ("tiantianquan1" and "tiantianquan2", measured against the box
    // body "hezi") into the game data's filled-box picture.
    void onSaveFace();
    // Puts the frozen first (second) donut into "tiantianquan1" ("tiantianquan2"), centred and
    // 189 × 157 units large. Without a frozen donut the target is left as it is.
    void addSaveTianTianQuan1();
    void addSaveTianTianQuan2();

    // The pictures of box `box` (1 to 12): body, open lid, closed lid, front.
    static std::vector<std::string> boxPictures(int box);
    // The pictures of ribbon `ribbon` (1 to 12): its shapes for the three box sizes, the bow.
    static std::vector<std::string> ribbonPictures(int ribbon);

    // Draws the chosen box (body, open lid, closed lid, front) from the game data, with the
    // dress-up sparkles when asked. With an icon, the icon's picture first flies from
    // `startPoint` (window pixels) into the box, which is drawn with sparkles when it lands;
    // the box's pictures are decoded ahead during the flight.
    void addHeZi(bool withSparkles, engine::Node* icon, const engine::Vec2& startPoint);
    // The same for the chosen ribbon: its three shapes (only the one that fits the chosen box
    // shown) and the bow.
    void addCaiDai(bool withSparkles, engine::Node* icon, const engine::Vec2& startPoint);
    // The flight of a chosen strip item: a sprite of the icon's picture on the effect layer,
    // scaled by the small screen scale, spins twice while it moves in 0.6 s from `startPoint`
    // (window pixels) to the UI node's `target`; then the box ("hezi") or ribbon ("caidai")
    // is drawn with sparkles and the sprite goes.
    void addListIcon(const std::string& target, engine::Node* icon, const std::string& kind,
                     const engine::Vec2& startPoint);

    // Size of a frozen donut placed into a box slot, in units.
    static constexpr float kSavedDonutWidth = 189.0f;
    static constexpr float kSavedDonutHeight = 157.0f;
    // The flight of a strip item, in seconds, and its spin: two turns of two half-turns.
    static constexpr float kListIconFlightSeconds = 0.6f;
    static constexpr float kListIconHalfTurnSeconds = 0.15f;

  protected:
    SaveFaceView() = default;

    // Queues the pictures for the decode-ahead.
    static void decodeAhead(const std::vector<std::string>& pictures);
    // The UI node's first node named `name` (the view's own tree without a UI node).
    engine::Node* findUINode(const std::string& name);

  private:
    struct Donut {
        int shape = 0;
        int dough = 0;
        int glaze = 0;
        int drizzle = 0;
        int decoration = 0;
    };
    static Donut madeDonut();
    static Donut orderedDonut();
    static void paintRing(engine::Node* node, const Donut& donut);
    static void paintGlaze(engine::Node* node, const Donut& donut);
    static void paintDrizzle(engine::Node* node, const Donut& donut);
    static void paintDecoration(engine::Node* node, const Donut& donut);
    // Empties `node` and, for a non-empty picture path, adds that picture at its centre.
    static void fillCentred(engine::Node* node, const std::string& picture);

    // A window-sized picture of `drawn` (in that order) measured against `reference`; added to
    // this view off-screen. Null (and nothing changed) without the reference node.
    engine::RenderTexture* capture(const std::vector<std::string>& drawn,
                                   const std::string& reference,
                                   void (*store)(engine::RenderTexture*));
    void placeSaved(engine::RenderTexture* picture, const std::string& target);
};
