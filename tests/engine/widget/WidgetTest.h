/*
 * Gives widget tests a running engine in which textures are just sizes and drawing just leaves a
 * record. The fixture hands its texture store to the director, so a picture must be added by name
 * before a widget asks the provider for it. Touches enter as input events through the director's
 * dispatcher, while draw() walks the scene with a renderer the test passes in and can inspect
 * afterwards.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"
#include "tests/engine/EngineTest.h"

namespace widgettest {

// Pictures by name with a size and no pixels.
class SizeOnlyTextures : public engine::TextureProvider {
  public:
    void add(const std::string& name, int width, int height) {
        textures_[name] = engine::Texture::create(width, height, name);
    }
    // The returned pointer is borrowed from the map, and an unknown name gives null. Adding a name
    // again replaces the map's reference to the earlier texture.
    engine::Texture* getTexture(const std::string& name) override {
        auto it = textures_.find(name);
        return it == textures_.end() ? nullptr : it->second.get();
    }

  private:
    std::map<std::string, engine::RefPtr<engine::Texture>> textures_;
};

// Keeps every quad and every clip change it is given.
class RecordingRenderer : public engine::Renderer {
  public:
    void drawQuad(const engine::TexturedQuad& quad) override { quads.push_back(quad); }
    // depth is pushes minus pops, so it is back at 0 after a balanced draw; clips keeps each
    // pushed rectangle even after its pop.
    void pushClipRect(const engine::Rect& windowRect) override {
        clips.push_back(windowRect);
        ++depth;
    }
    void popClipRect() override { --depth; }

    std::vector<engine::TexturedQuad> quads;
    std::vector<engine::Rect> clips;
    int depth = 0;
};

// The engine fixture with a texture provider and one-call touch injection (window pixels).
class WidgetTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        director->setTextureProvider(&textures);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The store is a member of this fixture, so the director must drop its pointer before the
        // fixture is destroyed.
        director->setTextureProvider(nullptr);
    }

    void touch(engine::InputEvent::Type type, float x, float y, int id = 0) {
        director->getEventDispatcher()->dispatch(engine::InputEvent::touch(type, x, y, id));
    }
    void down(float x, float y) { touch(engine::InputEvent::Type::TouchDown, x, y); }
    void move(float x, float y) { touch(engine::InputEvent::Type::TouchMove, x, y); }
    void up(float x, float y) { touch(engine::InputEvent::Type::TouchUp, x, y); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    // Draws the running scene into `renderer`.
    void draw(engine::Renderer& renderer) {
        scene->visit(renderer, engine::AffineTransform::identity(), 255, engine::Color3B());
    }

    SizeOnlyTextures textures;
};

}  // namespace widgettest
