#pragma once

#include <vector>

#include "game/drag/VexoDropView.h"
#include "game/make/YOUZHA_STEP.h"
#include "game/make/YOUZHA_TYPE.h"

// The pop-up of the fryer station "jiqi3": the player turns the fire on, drags the raw ring into
// the oil, waits for the green light, taps the ring to turn it over, waits for the second green
// light and drags the ring into the basket; then turns the fire off and the view closes, moving
// the machine on to decoration. While the ring is in the oil a bar runs (a tick every 0.1 s): a
// side is golden at 50 %, burnt at 85 %, and the red light stops blinking at 100 %. A burnt ring
// only goes into the bin, after which a fresh raw ring slides in; a ring golden on both sides
// goes into the basket or the bin. Holding the ring out of the oil pauses the bar. Nothing of
// the frying is recorded: every donut that leaves the fryer is golden on both sides.
//
// Studio file "jiqi_youzha.csb": "kaiguan" (the fire switch; opacity 255 when it takes a tap,
// 254 while it turns), "you" (the oil), "you_par" (flames), "tiantianquan" (the raw ring beside
// the fryer), "tiantianquan_zha" places in the oil (opacity 1 empty, 255 holding the ring, the
// drop target) each with a "tiantianquan_zha_par" (bubbles) and a "tiantianquan_zha_quan" (an
// overlay that turns with the ring) of its tag, "jindutiao" with the bars "loading1" to
// "loading3", "lvdeng" and "hongdeng" (the lights), "kuang" (the basket) and "reng" (the bin).
class MakeYouZhaView : public VexoDropView {
  public:
    // Look raw, step idle, not turned over, not paused; then the view is built.
    static MakeYouZhaView* create();
    const char* getClassName() const override { return "MakeYouZhaView"; }
    void onRun() override;
    // Every touch is claimed: the switch when it must be turned, the raw ring when it must go
    // into the oil, the ring in the oil to turn it over (a golden first side) or to drag it out
    // (burnt, or golden on both sides).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The raw ring's copy entering a place puts it into the oil; the fried ring's copy entering
    // the bin or the basket puts it there.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Moves to `step` and shows its guide; asking for the current step does nothing.
    void changeStep(YOUZHA_STEP step);
    // Stores the look and gives every place in the oil its picture.
    void changeYouZhaTianTianQuan(YOUZHA_TYPE type);
    // A fresh raw ring slides in beside the fryer; the places empty.
    void addTianTianQuan();
    // Fire on (then the ring may go in) and fire off (then the view closes).
    void addKaiAction();
    void addGuanAction();
    // Starts the bar of a side from 0 %, and stops it with the lights and their sounds.
    void addJinDuTiao();
    void removeJinDuTiao();
    // Turns the ring over: the bar starts again for the raw underside.
    void addDiaoGe();
    // The dragged ring into the bin (a fresh one follows) or into the basket.
    void addReng();
    void addHao();

    // Kind Station: its YOUZHA_STEP, with "type" (the ring's YOUZHA_TYPE), "turned" (0 or 1)
    // and the flag "paused".
    bool reportStep(VexoStepReport* out) const override;

    YOUZHA_TYPE getLook() const { return look_; }
    YOUZHA_STEP getStep() const { return step_; }
    bool getTurnedOver() const { return turnedOver_ != 0; }
    bool getPaused() const { return paused_; }
    // Ticks of the bar on the side in the oil.
    int getTicks() const { return ticks_; }

  private:
    MakeYouZhaView() = default;
    engine::Node* ui(const std::string& name) const;
    // The root's children named `name` (with `tag` when it is not -1), in order.
    std::vector<engine::Node*> all(const std::string& name, int tag = -1) const;
    // One 0.1 s step of the bar (nothing while paused).
    void tick();
    static void blink(engine::Node* light);
    static void still(engine::Node* light);

    YOUZHA_TYPE look_ = YOUZHA_TYPE_RAW;
    YOUZHA_STEP step_ = YOUZHA_STEP_IDLE;
    int turnedOver_ = 0;
    bool paused_ = false;
    int ticks_ = 0;
};
