#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"

// A running scene on a 1080 × 1920 window for one input, where every picture name gives a
// 64 × 64 texture (without pixels), text is measured by a font of fixed-width characters (without
// drawing it), and a renderer takes the scene's quads and drops them. Make it after
// FuzzEnvironment::Input.
class FuzzStage : public engine::TextureProvider,
                  public engine::Renderer,
                  public engine::TextRasterizer {
  public:
    FuzzStage() {
        engine::Director* director = engine::Director::getInstance();
        director->setWinSize(engine::Size(1080, 1920));
        director->setTextureProvider(this);
        engine::TextRasterizer::setCurrent(this);
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
    }
    ~FuzzStage() override {
        engine::TextRasterizer::setCurrent(nullptr);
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
    float measure(const std::string&, float size, const std::string& line) override {
        return 0.6f * size * static_cast<float>(line.size());
    }
    float lineHeight(const std::string&, float size) override { return 1.2f * size; }
    bool render(const std::string&, float, const std::vector<std::string>&, int, int,
                engine::TextHAlign, engine::TextVAlign, engine::Image*) override {
        return false;
    }
    long quads() const { return quads_; }

  private:
    engine::Scene* scene_ = nullptr;
    std::map<std::string, engine::RefPtr<engine::Texture>> textures_;
    long quads_ = 0;
};
