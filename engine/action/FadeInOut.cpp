/*
 * Factories for the two fixed fades; the fading itself, from the opacity at start, comes from
 * FadeTo.
 */
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn(duration);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut(duration);
    a->autorelease();
    return a;
}

}  // namespace engine
