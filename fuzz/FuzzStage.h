#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"

// A running scene on a 1080 × 1920 window for one input, where every picture name gives a
// 64 × 64 texture (without pixels), and a renderer that takes the scene's quads and drops them.
// Make it after FuzzEnvironment::freshState().
class FuzzStage : public engine::TextureProvider, public engine::Renderer {
  public:
    FuzzStage() {
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize(engine::Size(1080, 1920));
        director->setTextureProvider(this);
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
    }
    ~FuzzStage() override {
        engine::Director::getInstance()->reset();
        textures_.clear();
    }
    FuzzStage(const FuzzStage&) = delete;
    FuzzStage& operator=(const FuzzStage&) = delete;

    engine::Scene* scene() const { return scene_; }

    // Runs `count` frames of `dt` seconds each.
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->step(dt);
    }
    // Draws the scene once.
    void draw() {
        scene_->visit(*this, engine::AffineTransform::identity(), 255, engine::Color3B::white());
    }

    engine::Texture* getTexture(const std::string& name) override {
        auto it = textures_.find(name);
        if (it == textures_.end())
            it = textures_.emplace(name, engine::Texture::create(64, 64, name)).first;
        return it->second.get();
    }
    void drawQuad(const engine::TexturedQuad&) override { ++quads_; }
    long quads() const { return quads_; }

  private:
    engine::Scene* scene_ = nullptr;
    std::map<std::string, engine::RefPtr<engine::Texture>> textures_;
    long quads_ = 0;
};
