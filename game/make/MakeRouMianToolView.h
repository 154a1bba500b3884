#pragma once

#include <string>

#include "game/drag/VexoToolView.h"

class MakeRouMianView;

// The ingredient tray at the bottom of the dough station ("jiqi_hemian_ui.csb"), a child of the
// MakeRouMianView: three pages under "tool" that slide in one after another, "tool1" flour,
// "tool2" milk, "tool3" egg, butter, sugar and (for chocolate dough only) chocolate. An
// ingredient is dragged from the tray as soon as it is touched; it is poured the moment the
// finger carries it over the bowl, whether or not the finger is lifted there, and its copy
// flies back when the finger is lifted. Which ingredients may be dragged follows the station's
// step.
class MakeRouMianToolView : public VexoToolView {
  public:
    static MakeRouMianToolView* create();
    const char* getClassName() const override { return "MakeRouMianToolView"; }
    void onRun() override;
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    // A page slides in from 200 units below in 0.5 s; page 3 shows the chocolate only for
    // chocolate dough.
    void addTool1();
    void addTool2();
    void addTool3();
    // A page slides out in 0.5 s; after page 1 comes page 2, after page 2 page 3.
    void removeTool1();
    void removeTool2();
    void removeTool3();
    // The tick of the page-3 item `name` pops up: that ingredient is in the bowl.
    void showTick(const std::string& name);

    // The page `n` (1..3), or null.
    engine::Node* page(int n) const;

    // How far below its place a page waits, in design units, and how long it slides (s).
    static constexpr float kPageDrop = 200;
    static constexpr float kPageSeconds = 0.5f;

  private:
    MakeRouMianToolView() = default;
    MakeRouMianView* station() const;
    void addPage(int n);
    void removePage(int n);
};
