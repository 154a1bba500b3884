#include "game/view/ParticleFactory.h"

// WIP (branch only): wired to the engine's particle system when it lands.
engine::Node* ParticleFactory::create(const char*) {
    return nullptr;
}
