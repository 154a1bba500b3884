// The cross-promotion views the frame reaches: the back key's exit dialog and the button bar's
// more-games button.
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoViewSlots.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/TuiChuView.h"

namespace {

const VexoSceneTable::Registration kViews([] {
    VexoViewSlots::exitDialog = []() -> engine::Node* { return TuiChuView::create(); };
    VexoViewSlots::moreGamesButton = []() -> engine::Node* { return MoreGamesBtnView::create(); };
});

}  // namespace
