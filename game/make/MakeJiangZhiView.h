#pragma once

#include "engine/math/Vec2.h"
#include "game/make/JIANGZHI_STEP.h"
#include "game/pack/SaveFaceView.h"

// The pop-up of the decoration station "jiqi4": the fried ring slides in; the player drops it on
// one of eight glaze pots (it dips and comes back glazed), drags a drizzle onto it, then
// sprinkles, and finally drags it onto the board: the finished donut is captured for the later
// screens and the view closes. Making to an order the comparison follows, else the donut is
// done. The bin throws the ring away and a clean one slides in. Locked pots and toppings carry a
// lock and cannot be used; making to an order, the hands point at the ordered ones.
//
// While the ring dips, slides or flies, and while a topping is being poured onto it, the ring
// cannot be picked up, so a capture never freezes a half-done decoration.
//
// Studio file "jiqi_zhuangshi.csb": "tiantianquan" (the ring: a donut node), "jiang" (the glaze
// panel, its pots "jiang" tagged 1 to 8), "cailiao" (the topping panel: drizzles "cailiao1"
// tagged 1 to 6, sprinkles "cailiao2" tagged 7 to 12), "reng" (the bin) and "ban" (the board).
class MakeJiangZhiView : public SaveFaceView {
  public:
    // Step start, ring home (0, 0); then the view is built.
    static MakeJiangZhiView* create();
    const char* getClassName() const override { return "MakeJiangZhiView"; }
    void onRun() override;
    using SaveFaceView::addTianTianQuan;
    // Every touch is claimed: the ring starts a drag when it is at rest; a drizzle at the first
    // topping step and sprinkles at the second start theirs.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // A topping's copy entering the ring pours it at once.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // The ring released over a pot dips into that pot (the first one under the finger only),
    // over the bin is thrown away, over the board is finished.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Clears the decoration (glaze and toppings 0, layers empty) and slides a clean ring in.
    void addTianTianQuan();
    // Moves to `step` and shows its guide; asking for the current step does nothing.
    void changeStep(JIANGZHI_STEP step);
    // The glaze panel shown; the glaze panel out and the topping panel in.
    void onZhanJiang();
    void onCaiLiao();
    // The dip into `pot` (the glaze is already stored).
    void addZhanJiangAction(engine::Node* pot);
    // Pours the topping being dragged (already stored) onto the ring.
    void addCaiLiaoAction();
    // The ring into the bin; the ring onto the board (captured, then the view closes).
    void addReng();
    void addHao();

    // Kind Station: its JIANGZHI_STEP.
    bool reportStep(VexoStepReport* out) const override;

    JIANGZHI_STEP getStep() const { return step_; }
    const engine::Vec2& getRingHome() const { return ringHome_; }
    // Whether the ring can be picked up now (not moving, nothing being poured onto it).
    bool ringAtRest() const;

  private:
    MakeJiangZhiView() = default;
    engine::Node* ui(const std::string& name) const;
    engine::Node* ring() const { return ui("tiantianquan"); }
    // A hand from every `name` under `panel` whose tag the order asks for (the first one
    // without an order) to the ring, or the other way round.
    void guide(const std::string& panel, const std::string& name, int orderedTag, bool toRing);
    // Stops every pour still running: its animation, its sound and its call-back.
    void cancelPours();

    JIANGZHI_STEP step_ = JIANGZHI_STEP_START;
    engine::Vec2 ringHome_;
    // Pours started and not yet finished.
    int pours_ = 0;
    // Set once the ring is on the board: nothing more can be done to it.
    bool finished_ = false;
};
