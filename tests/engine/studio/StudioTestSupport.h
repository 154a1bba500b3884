/*
 * Gives the studio tests a controlled world: textures that have a size but no pixels, and an asset
 * root pointing at the fixture files. The fixture empties the loader's static state and the shared
 * file settings both before and after a test, so nothing passes from one test to the next. Picture
 * sizes matter because tests compare node sizes against them.
 */
#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureProvider.h"
#include "engine/studio/StudioLoader.h"
#include "tests/engine/EngineTest.h"

namespace enginetest {

// Pictures by name with fixed sizes, without pixels.
class FakeTextures : public engine::TextureProvider {
  public:
    void add(const std::string& name, int w, int h) {
        textures_[name] = engine::Texture::create(w, h, name);
    }
    // Hands out a bare pointer while the map keeps the reference; an unregistered name gives null.
    engine::Texture* getTexture(const std::string& name) override {
        auto it = textures_.find(name);
        return it == textures_.end() ? nullptr : it->second.get();
    }

  private:
    std::map<std::string, engine::RefPtr<engine::Texture>> textures_;
};

// A running scene, the studio fixtures as the asset root and a few pictures.
class StudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setAssetRoot(DONUT_STUDIO_FIXTURES);
        engine::StudioLoader::clearCache();
        engine::StudioLoader::resetNodeTypes();
        textures.add("dount/JQ/bj.png", 680, 1024);
        textures.add("dount/JQ/jiqi.png", 200, 100);
        textures.add("dount/JQ/jiang1.png", 40, 40);
        textures.add("dount/JQ/jiang3.png", 44, 44);
        textures.add("ring_a.png", 100, 100);
        textures.add("ring_b.png", 120, 110);
        director->setTextureProvider(&textures);
    }
    void TearDown() override {
        // Undone before the base teardown, in the reverse order of SetUp.
        engine::StudioLoader::clearCache();
        engine::StudioLoader::resetNodeTypes();
        engine::FileUtils::getInstance()->reset();
        EngineTest::TearDown();
    }

    FakeTextures textures;
};

}  // namespace enginetest
