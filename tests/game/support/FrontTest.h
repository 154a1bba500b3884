#pragma once

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "game/frame/VexoMain.h"
#include "game/host/VexoSDKManager.h"
#include "game/promo/APP_TYPE.h"
#include "game/promo/AppManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/RecordingHost.h"

// The game on a 1080 × 1920 window with the generated asset pack (pictures with their real
// sizes, so hit tests see what a player sees), a recording host and the game's view slots.
class FrontTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(DONUT_ASSETS);
        for (const char* folder : {"common", "sound", "particle"})
            files->addSearchPath(folder);
        engine::StudioLoader::clearCache();
        engine::registerStudioMediaTypes();
        textures.install();
        VexoSDKManager::setBackend(&host);
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::StudioLoader::clearCache();
    }

    // Builds the root scene and its layers as start-up does (search paths, view slots).
    void startGame() {
        VexoMain().onRun();
        scene = director->getRunningScene();
    }

    // The centre of a node's bounding box in window pixels.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 local(box.getMidX(), box.getMidY());
        return node->getParent() ? node->getParent()->convertToWorldSpace(local) : local;
    }
    void tapNode(engine::Node* node) {
        const engine::Vec2 at = centreOf(node);
        tap(at.x, at.y);
    }

    // A promoted app "App <n>" with a 16 × 16 picture (or none).
    static APP_TYPE app(int n, bool withPicture = true) {
        APP_TYPE a;
        a.app_id = n;
        a.app_name = "App " + std::to_string(n);
        a.app_link = "https://store.example/details?id=com.example.app" + std::to_string(n);
        if (withPicture)
            a.picture = engine::Image::create(16, 16);
        return a;
    }
    static std::vector<APP_TYPE> apps(int first, int count) {
        std::vector<APP_TYPE> out;
        for (int n = first; n < first + count; ++n)
            out.push_back(app(n));
        return out;
    }
    // Fills the three lists as if they had come with their pictures.
    static void fillLists(int exit, int fresh, int hot) {
        AppManager* m = AppManager::getInstance();
        m->tuiChuList = apps(100, exit);
        m->xinList = apps(200, fresh);
        m->huoBaoList = apps(300, hot);
        m->IsTuiChu = m->TuiChuAnswered = exit > 0;
        m->IsXin = m->XinAnswered = fresh > 0;
        m->IsHuoBao = m->HuoBaoAnswered = hot > 0;
    }
    // The host calls that opened an app ("onApp <link>" or "onDownApp <link>").
    std::vector<std::string> appCalls() const {
        std::vector<std::string> out;
        for (const std::string& call : host.calls) {
            if (call.rfind("onApp ", 0) == 0 || call.rfind("onDownApp ", 0) == 0)
                out.push_back(call);
        }
        return out;
    }

    engine::TextureCache textures;
    RecordingHost host;
};
