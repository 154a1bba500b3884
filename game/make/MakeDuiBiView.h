#pragma once

#include <array>

#include "game/make/MakeDuiBiTable.h"
#include "game/pack/SaveFaceView.h"

// The pop-up that follows the decoration station when making to an order: the made donut beside
// the ordered one, judged category by category (ring at once, glaze at 1.2 s, drizzle at 2.4 s,
// sprinkles at 3.6 s). Each category of both donuts blinks green where they agree and red where
// they do not; each agreeing category of the made donut earns 10 achievement points, shown as a
// flying "10". 4.8 s after the judging starts the view closes, the machine finishes the donut and
// the celebration of a newly reached achievement, if any, opens.
//
// Leaving the machine while it judges loses nothing: the points not yet awarded are added when
// the view leaves the stage, and a celebration they (or earlier ones) made pending is dropped
// there, so that it never opens after some later donut's comparison.
//
// Studio file "jiqi_duibi.csb": the donut nodes "tiantianquan" (made) and "tiantianquan_xuqiu"
// (ordered), each with its layers "jiang", "cailiao1" and "cailiao2".
class MakeDuiBiView : public SaveFaceView {
  public:
    static MakeDuiBiView* create();
    const char* getClassName() const override { return "MakeDuiBiView"; }
    void onRun() override;
    // Claims every touch, so that nothing below reacts while the donuts are judged.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onExit() override;

    // Starts judging both donuts and the closing timer.
    void onDuiBi();
    // Judges one donut: `made` is true for the made donut (which alone earns points).
    void addDuiBiAction(engine::Node* node, bool made);

    // Kind Station: step 1 until the judging starts, 2 while it runs, 3 once the donut is
    // handed back; "points": what it has awarded so far.
    bool reportStep(VexoStepReport* out) const override;

    // Points this comparison has awarded so far.
    int getAwarded() const { return awarded_; }

  private:
    MakeDuiBiView() = default;
    // 10 points and a flying "10" from `node`.
    void award(engine::Node* node);
    // Adds at once the points not awarded yet.
    void settle();
    static void blinkOn(engine::Node* node, bool agrees);

    std::array<DuiBiCategory, 4> judged_{};
    // Points the judging will award in all, and those awarded so far.
    int owed_ = 0;
    int awarded_ = 0;
    // Set once the judging has started, and once the close has handed the donut back to the
    // machine.
    bool judging_ = false;
    bool closed_ = false;
};
