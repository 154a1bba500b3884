// The more-games button's picture comes round every 0.75 s; the one that comes next is decoded
// ahead while the current one shows, so no frame reads a picture of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/promo/MoreGamesView.h"
#include "game/view/VexoNodeFinder.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

namespace {

class MoreGamesViewTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        installTextures();
    }
    std::string shown(MoreGamesView* view) const {
        engine::Node* face = VexoNodeFinder::getChild(view->getUINode(), "moregames");
        auto* icon = face ? dynamic_cast<engine::Sprite*>(face->getChildByTag(0)) : nullptr;
        return icon ? icon->getTextureName() : "";
    }
};

TEST_F(MoreGamesViewTest, ThePictureThatComesNextIsDecodedAheadWhileThisOneShows) {
    MoreGamesView* view = MoreGamesView::create();
    scene->addChild(view);
    frame();
    textures.waitForPrefetch();
    uint64_t ahead = textures.prefetchDecodeCount();
    EXPECT_EQ(ahead, 1u) << "picture 2, while 1 shows";
    // Round the seven pictures and back to the first: each came in decoded ahead; the next one
    // is queued unless it is made already (1 and 2, when 7 and 1 show).
    const struct {
        int shown;
        uint64_t queued;
    } cycle[] = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {1, 0}};
    for (const auto& [n, queued] : cycle) {
        SCOPED_TRACE(n);
        const uint64_t decoded = textures.decodeCount();
        advance(MoreGamesView::kCycleSeconds);
        EXPECT_EQ(shown(view), "moregames/" + std::to_string(n) + ".png");
        EXPECT_EQ(textures.decodeCount(), decoded) << "read by a frame";
        textures.waitForPrefetch();
        EXPECT_EQ(textures.prefetchDecodeCount(), ahead + queued) << "the next one";
        ahead = textures.prefetchDecodeCount();
    }
}

}  // namespace
