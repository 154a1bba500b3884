#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/frame/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/frame/GameReset.h"

// A fresh game on a 1080 × 1920 window with an empty running scene.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameReset::resetAll();
        director = engine::Director::getInstance();
        director->setWinSize(engine::Size(1080, 1920));
        installTextures();
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    // Pictures by name from the asset search paths (size-only textures: no drawing device);
    // again after every GameReset, which drops the frame driver's texture provider.
    void installTextures() {
        textures.removeAllTextures();
        textures.install();
    }
    void TearDown() override { GameReset::resetAll(); }

    void advance(double seconds) { director->advance(seconds); }
    // Runs frames (waiting briefly for the network between them) until `done` holds or
    // `seconds` of virtual time have passed; true when `done` held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const long long frames = static_cast<long long>(seconds * 60);
        for (long long i = 0; i < frames; ++i) {
            if (done())
                return true;
            if (engine::HttpClient::getInstance()->pendingCount() > 0) {
                engine::HttpClient::getInstance()->waitForActivity(2);
            }
            frame();
        }
        return done();
    }
    void frame() { director->step(director->getAnimationInterval()); }
    void touch(engine::InputEvent::Type type, float x, float y) {
        director->getEventDispatcher()->dispatch(engine::InputEvent::touch(type, x, y));
    }
    void tap(float x, float y) {
        touch(engine::InputEvent::Type::TouchDown, x, y);
        touch(engine::InputEvent::Type::TouchUp, x, y);
    }

    engine::TextureCache textures;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};
