#pragma once

#include "game/view/VexoBaseView.h"

// The hint bubble over a tapped locked ingredient ("chengjiu_paopao.csb"): it names the
// achievement that opens it, grows in, throbs once, shrinks away and goes, 2 s in all.
class AchievementPaoPaoView : public VexoBaseView {
  public:
    // A bubble naming achievement `id` (1..12).
    static AchievementPaoPaoView* create(int id);
    const char* getClassName() const override { return "AchievementPaoPaoView"; }
    void onRun() override;

    int getAchievementId() const { return id_; }

  private:
    explicit AchievementPaoPaoView(int id) : id_(id) {}
    int id_;
};
