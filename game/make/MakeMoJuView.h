#pragma once

#include "game/drag/VexoDropView.h"

// The pop-up of the mold station "jiqi2": the player drags the dough ball onto the press, picks
// one of four ring shapes (stored as the made donut's shape) and taps the lever; the press comes
// down, a raw ring of that shape comes out and slides away, and the view closes, moving the
// machine on to the fryer. Shapes the achievements have not opened carry a lock and cannot be
// picked; making to an order, the hand points at the ordered shape, but any open one may be
// picked.
//
// Studio file "jiqi_xingzhuang.csb": "miantuan" (the dough ball), "miantuan_ya" (the dough on
// the press, the drop target: opacity 1 while the press is empty, 255 once the dough lies on
// it), four "xingzhuang" tagged 1 to 4 (the shape buttons), "flag" (the selection mark), "guan"
// and "kai" (the lever before and after the press), "yazuo" (the press head) and "tiantianquan"
// (the pressed ring).
class MakeMoJuView : public VexoDropView {
  public:
    static MakeMoJuView* create();
    const char* getClassName() const override { return "MakeMoJuView"; }
    void onRun() override;
    // Every touch is claimed: the dough ball starts a drag; a shape is taken once the dough lies
    // on the press and until the lever is pulled; the lever once a shape is picked.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The dough's copy entering the press lays the dough on it.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Records the shape of `node` (its tag) as the made donut's shape and puts the mark under
    // it; a later pick moves the mark and overwrites the shape.
    void addSelectFlag(engine::Node* node);
    // The press: lever down, head down and up, the raw ring out; then the view closes.
    void addYaAction();

    // Kind Station. The press keeps no step of its own; it reports where it stands, read from its
    // nodes: 1 the dough beside the press, 2 the dough on the press, 3 a shape picked, 4 pressed.
    bool reportStep(VexoStepReport* out) const override;
    int getPressStep() const;

  private:
    MakeMoJuView() = default;
    engine::Node* ui(const std::string& name) const;
    // The shape the tapping hand points at once the dough is on the press.
    engine::Node* shapeToPick() const;
};
