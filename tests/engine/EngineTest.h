#pragma once

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"

namespace enginetest {

// A fresh frame driver running an empty scene on a 1080 × 1920 window.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setWinSize(engine::Size(1080, 1920));
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    // Frames of 1/60 s for `seconds`.
    void advance(double seconds) { director->advance(seconds); }
    void frame() { director->step(director->getAnimationInterval()); }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
