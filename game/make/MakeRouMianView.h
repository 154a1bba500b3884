#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "game/make/MAKE_ROUMIAN_STEP.h"
#include "game/view/VexoBaseView.h"

class MakeRouMianToolView;
struct RouMianIngredient;

// The dough station's pop-up ("jiqi_hemian.csb"): the player fills the bowl "wan" from the
// ingredient tray below (flour, then milk, then egg, butter, sugar and, for a chocolate donut,
// chocolate, in any order), swipes the mixer's switch "kaiguan" to the right, rubs the handle
// "xuanzhuan" until the kneading bar is full and taps the gate "zhamen_kai"; the dough ball
// rolls out, the view closes and the machine moves on to the mold.
//
// Opacity is state on three nodes: "kaiguan" 255 swipable, 254 swiped; "roumianqi" 255 swings
// one way, 254 the other; "miantuan" 0..255 is the kneading progress.
class MakeRouMianView : public VexoBaseView {
  public:
    static MakeRouMianView* create();
    const char* getClassName() const override { return "MakeRouMianView"; }
    void onRun() override;
    // Every touch is claimed (nothing happens while the view closes).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Moves the station to `step` (the tray's pages, the hands, the bar, the gate; at the done
    // step the view closes and the machine goes on to the mold). The current step does nothing.
    void changeStep(MAKE_ROUMIAN_STEP step);

    // The ingredients dropped on the bowl by the tray; `kind` is the dropped item's tag.
    void addMianFenAction(int kind);
    void addNiuNaiAction(int kind);
    // The egg waits over the bowl until it is tapped.
    void addJiDan();
    void addHuangYouAction();
    void addTangAction();
    void addQiaoKeLiAction();
    // The tapped egg cracks into the bowl.
    void addJiDanAction();
    // Goes on to the switch once egg, butter, sugar and, for a chocolate order, chocolate are
    // all in the bowl.
    void decodeJiaoBan();
    // The mixer runs for 2 s, then the batter flows into the kneading machine (1 s).
    void addJiaoBanAction();
    // One kneading move of the handle; 128 of them make the dough.
    void addRouMianAction();
    // The gate opens and the dough ball rolls out (1.5 s).
    void addChuMianAction();

    // Kind Station: its MAKE_ROUMIAN_STEP.
    bool reportStep(VexoStepReport* out) const override;

    MAKE_ROUMIAN_STEP getStep() const { return step_; }
    MakeRouMianToolView* getTray() const { return tray_; }
    // The UI node's child `name`, or the bowl's child for a name under "wan/".
    engine::Node* part(const std::string& name) const;

    // How far the switch knob must be swiped to the right, in design units.
    static constexpr float kSwipeUnits = 50;

  private:
    MakeRouMianView() = default;
    // Fades the ingredient into the bowl over its animation and continues with its next step.
    void pour(const RouMianIngredient& ingredient);

    MakeRouMianToolView* tray_ = nullptr;
    engine::Vec2 switchStart_;
    MAKE_ROUMIAN_STEP step_ = ROUMIAN_STEP_START;
};
