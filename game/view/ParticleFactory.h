#pragma once

namespace engine {
class Node;
}

// Makes the engine's particle system for a ".plist" file (one place to adapt to the engine).
class ParticleFactory {
  public:
    // An autoreleased particle node, or null when the engine cannot make one.
    static engine::Node* create(const char* file);
};
