#include "game/view/BitmapLabelFactory.h"

// WIP (branch only): wired to the engine's bitmap-font label when it lands.
engine::Node* BitmapLabelFactory::create(const std::string&, const std::string&) {
    return nullptr;
}
