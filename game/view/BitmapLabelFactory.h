#pragma once

#include <string>

namespace engine {
class Node;
}

// Makes the engine's bitmap-font label (one place to adapt to the engine).
class BitmapLabelFactory {
  public:
    // An autoreleased label, left aligned without a width limit, or null.
    static engine::Node* create(const std::string& text, const std::string& fnt);
};
