/*
 * Finds a touch priority by walking the view's running siblings, so the view must already have its
 * parent; without one, `own` is returned.
 */
#include "game/promo/PromoTouchOrder.h"

#include <algorithm>

#include "game/promo/AppView.h"
#include "game/promo/TuiChuView.h"

int PromoTouchOrder::ahead(const engine::Node* view, int own) {
    const engine::Node* parent = view ? view->getParent() : nullptr;
    if (!parent)
        return own;
    int priority = own;
    for (const auto& child : parent->getChildren()) {
        const engine::Node* other = child.get();
        if (other == view || !other->isRunning())
            continue;
        // With own -10, a wall at -12 gives -13, while one at -5 leaves -10.
        if (const auto* wall = dynamic_cast<const AppView*>(other))
            priority = std::min(priority, wall->getTouchPriority() - 1);
        else if (const auto* dialog = dynamic_cast<const TuiChuView*>(other))
            priority = std::min(priority, dialog->getTouchPriority() - 1);
    }
    return priority;
}
