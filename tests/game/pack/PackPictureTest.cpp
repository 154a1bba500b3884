// The packaging screen and the show drawn for real on a headless 1080 × 1920 window: the show
// eats a pixel copy of the packed donuts, "again" brings the whole copy back, leaving lets go of
// it. One run through both screens leaves its screenshots in build/screenshots/pack-*.png and
// show-*.png.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlDevice.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "game/pack/ShowGirlView.h"
#include "game/pack/VexoEatManager.h"
#include "tests/game/pack/PackFixture.h"
#include "tests/game/support/HeadlessPlatform.h"

namespace {

using engine::Image;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;

// Drives the packaging screen and the show on a headless renderer and compares pixels in three
// places: the packed picture behind data()->getSaveFace(), the copy that VexoEatManager holds, and
// the captured window. The fixture makes the platform before the game starts; packAndShow then
// plays up to the show and makeReady opens the box, after which the bite targets can be tapped.
// Window points count y from the bottom while image rows count from the top, so both pixel helpers
// flip y. The read-back tests stop the clock while rows are still being read, to reach the states
// between packing and biting.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class PackPictureTest : public PackTest {
  protected:
    void beforeStart() override {
        platform = startHeadlessPlatform(kWidth, kHeight);
        ASSERT_TRUE(platform) << "no headless SDL renderer";
        // A fixed seed gives std::rand the same sequence in every run, so screenshots of two runs
        // can be compared.
        std::srand(7);
    }
    void TearDown() override {
        engine::PngWriter::finishAll();
        // The platform outlives the game's own teardown: textures released there still belong to
        // its renderer.
        PackTest::TearDown();
        platform.reset();
    }

    // Packs both donuts into box `box` with ribbon `ribbon` and goes on to the show.
    ShowView* packAndShow(int box, int ribbon) {
        freezeTwoDonuts();
        DressUpView* pack = openPackaging();
        tapItem(pack, box);
        boxBothDonuts(pack);
        tapPicture(pack->getUINode()->getChildByName("kai"));
        // The box group needs this time to slide left before a ribbon is tapped.
        advance(0.6);
        tapItem(pack, ribbon);
        return openShow();
    }
    Node* ui(ShowView* show, const char* name) const {
        return show->getUINode()->getChildByName(name);
    }
    // The bite targets share one parent and are told apart by tag; the tests use tags 1 to 4.
    Node* target(ShowView* show, int tag) const { return child(ui(show, "flag"), "yaodian", tag); }
    // Unties, opens and taps the mouth button.
    void makeReady(ShowView* show) {
        tapPicture(ui(show, "guan"));
        tapNode(ui(show, "zui"));
    }
    // Takes the window as it is at this moment, so a capture from before a tap stays comparable
    // with one from after it.
    RefPtr<Image> window() {
        RefPtr<Image> image(Image::create());
        EXPECT_TRUE(platform->capture(image.get()));
        return image;
    }
    // Pixels are four bytes each, in rows from the top. In the 1920 high window a point at y = 100
    // reads row 1920 - 1 - 100 = 1819. Fractions are cut off, and the point must lie inside the
    // image.
    static engine::Color4B pixel(const Image& image, const Vec2& at) {
        const int x = int(at.x), y = image.getHeight() - 1 - int(at.y);
        const uint8_t* p = image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
    // The alpha of the eaten copy's pixel under a window point.
    static int eatenAlpha(const Vec2& at) {
        VexoEatManager* eat = VexoEatManager::getInstance();
        // The sprite's own space takes in its place and scale on screen, so the same window point
        // finds the matching pixel of the copy wherever the box is drawn.
        const Vec2 local = eat->getSprite()->convertToNodeSpace(at);
        Image* image = eat->getImage();
        const int row = image->getHeight() - 1 - int(local.y);
        return image
            ->getData()[(size_t(row) * size_t(image->getWidth()) + size_t(local.x)) * 4 + 3];
    }
    // The folder is made on demand, and an existing one is no error. A failed save is reported
    // under the shot's name and the play-through goes on.
    void shot(const std::string& name) {
        const std::string folder = DONUT_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(window()->saveToFile(folder + "/" + name + ".png")) << name;
    }

    std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(PackPictureTest, TheShowEatsACopyOfThePackedDonutsNotThePictureItself) {
    ShowView* show = packAndShow(3, 2);
    ASSERT_NE(show, nullptr);
    VexoEatManager* eat = VexoEatManager::getInstance();
    ASSERT_NE(eat->getImage(), nullptr);
    ASSERT_NE(eat->getSprite(), nullptr);
    EXPECT_EQ(eat->getSprite()->getParent(), ui(show, "quan"));
    makeReady(show);

    const Vec2 at = centreOf(target(show, 1));
    // Read before the bite, and used again at the end as the alpha that the packed picture must
    // still have there.
    const int whole = eatenAlpha(at);
    ASSERT_GT(whole, 250) << "the first donut lies under the first bite target";
    // Until the first bite the packed picture itself is shown; the bite shows the copy, which
    // looks the same away from the hole.
    EXPECT_EQ(eat->getSprite()->getTexture(), data()->getSaveFace()->getTexture());
    std::vector<Vec2> away;
    for (int tag = 2; tag <= 4; ++tag) {
        const Vec2 p = centreOf(target(show, tag));
        // Targets near the first one are left out, since the hole may change their pixels. With a
        // bite radius of r, a target 2.5 r away is skipped and one 3.5 r away is kept.
        if (std::hypot(p.x - at.x, p.y - at.y) > 3 * VexoEatManager::kBiteRadius)
            away.push_back(p);
    }
    // With no point left, the comparison loop below would check nothing and still pass.
    ASSERT_FALSE(away.empty());
    // Has to be captured before the tap: it is the reference for both the hole and the untouched
    // places.
    const RefPtr<Image> unbitten = window();
    const engine::Color4B before = pixel(*unbitten, at);
    tapNode(target(show, 1));
    EXPECT_EQ(eatenAlpha(at), 0);
    // The first bite swaps the sprite's texture from the packed picture to the bitten copy.
    EXPECT_NE(eat->getSprite()->getTexture(), data()->getSaveFace()->getTexture());
    const RefPtr<Image> bitten = window();
    const engine::Color4B after = pixel(*bitten, at);
    EXPECT_FALSE(after == before) << "the hole shows on screen";
    for (const Vec2& p : away) {
        const engine::Color4B a = pixel(*unbitten, p), b = pixel(*bitten, p);
        // A channel may differ by 2 of 255 between the two textures: 200 against 202 passes, 200
        // against 203 does not.
        EXPECT_NEAR(a.r, b.r, 2) << p.x << ", " << p.y;
        EXPECT_NEAR(a.g, b.g, 2) << p.x << ", " << p.y;
        EXPECT_NEAR(a.b, b.b, 2) << p.x << ", " << p.y;
        // Equal colours would prove little if the point showed bare background, so the copy must
        // be solid there too.
        EXPECT_GT(eatenAlpha(p), 250) << "a donut lies there: " << p.x << ", " << p.y;
    }

    // A new image is read from the packed picture after the bite. It is looked up at the same
    // local point as the copy, and its alpha must equal the one from before the bite.
    RefPtr<Image> kept(data()->getSaveFace()->newImage());
    ASSERT_TRUE(kept);
    const Vec2 local = eat->getSprite()->convertToNodeSpace(at);
    const int row = kept->getHeight() - 1 - int(local.y);
    EXPECT_EQ(kept->getData()[(size_t(row) * size_t(kept->getWidth()) + size_t(local.x)) * 4 + 3],
              whole)
        << "the packed picture itself is never eaten";
}

TEST_F(PackPictureTest, AgainBringsBackTheWholePictureAndLeavingLetsGoOfIt) {
    ShowView* show = packAndShow(4, 1);
    ASSERT_NE(show, nullptr);
    makeReady(show);
    // Biting all four targets ends the turn, which the check below confirms before "again" is
    // tapped.
    for (int tag = 1; tag <= 4; ++tag)
        tapNode(target(show, tag));
    ASSERT_TRUE(show->getEnded());
    tapNode(ui(show, "again"));
    ASSERT_NE(data()->getSaveFace(), nullptr);
    RefPtr<Image> whole(data()->getSaveFace()->newImage());
    Image* fresh = VexoEatManager::getInstance()->getImage();
    ASSERT_NE(fresh, nullptr);
    // The sizes must agree first, because memcmp reads that many bytes from both images.
    ASSERT_EQ(fresh->getDataSize(), whole->getDataSize());
    EXPECT_EQ(std::memcmp(fresh->getData(), whole->getData(), whole->getDataSize()), 0);
    EXPECT_TRUE(ui(show, "quan")->isVisible());

    // These two references keep the image and the sprite alive across the scene change. A count of
    // 1 afterwards shows that the manager and the scene tree have given up theirs.
    RefPtr<Image> held(fresh);
    RefPtr<engine::Sprite> sprite(VexoEatManager::getInstance()->getSprite());
    tapNode(ui(show, "back"));
    advance(3);
    EXPECT_EQ(current(), SCENE_SELECT);
    EXPECT_EQ(VexoEatManager::getInstance()->getImage(), nullptr);
    EXPECT_EQ(VexoEatManager::getInstance()->getSprite(), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u) << "only ours is left";
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
}

// The packed picture is read while the show loads; the show asks for it when it is built and
// again for each new turn, whether the read is over or not.
TEST_F(PackPictureTest, TheShowBitesIntoTheWholePackedPictureEvenWhenItAsksMidRead) {
    ShowView* show = packAndShow(3, 2);
    ASSERT_NE(show, nullptr);
    engine::RenderTexture* face = data()->getSaveFace();
    RefPtr<Image> expected(Image::create());
    // Read straight from the device, apart from the read-back under test, so it can serve as the
    // expected picture.
    ASSERT_TRUE(engine::GraphicsDevice::current()->readPixels(face->getTexture(), expected.get()));
    // A null image counts as different, and the sizes are compared before the bytes.
    auto same = [&](const Image* image) {
        return image && image->getDataSize() == expected->getDataSize() &&
               std::memcmp(image->getData(), expected->getData(), image->getDataSize()) == 0;
    };
    VexoEatManager* eat = VexoEatManager::getInstance();
    EXPECT_TRUE(same(eat->getImage())) << "built before the read was over";

    engine::PixelReadBack* read = face->readBack();
    // The rows wait for the drawing: done now, they are read in the frames that follow.
    if (auto* device = dynamic_cast<engine::SdlDevice*>(engine::GraphicsDevice::current()))
        device->finishDrawing();
    // At 60 frames a second this runs the waiting frames plus two more. If the wait were 3 frames,
    // that would be 5/60 s. The two checks below make sure the read has begun but is not over.
    advance(double(engine::PixelReadBack::kFramesBeforeReading + 2) / 60);
    ASSERT_TRUE(read->isReading());
    ASSERT_GT(read->getRowsRead(), 0);
    // A new turn needs the whole picture at once, so the rest of the read has to be completed
    // inside this call; nothing is pending afterwards.
    show->onAgain();
    EXPECT_TRUE(same(eat->getImage())) << "a new turn asked mid-read";
    EXPECT_EQ(engine::PixelReadBack::pending(), 0u);
}

TEST_F(PackPictureTest, APackedPictureLetGoMidReadLeavesNothingReading) {
    freezeTwoDonuts();
    DressUpView* pack = openPackaging();
    tapItem(pack, 2);
    boxBothDonuts(pack);
    // Leaves the packaging screen without going through the show, while the read of the packed
    // picture is still pending.
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    ASSERT_NE(data()->getSaveFace(), nullptr);
    EXPECT_EQ(engine::PixelReadBack::pending(), 1u) << "the packed picture is read for the show";
    // One frame past the wait, so that the picture is let go during the read and not ahead of it.
    advance(double(engine::PixelReadBack::kFramesBeforeReading + 1) / 60);
    data()->setSaveFace(nullptr);
    EXPECT_EQ(engine::PixelReadBack::pending(), 0u);
    // Further frames run after the release, so a read that was still hooked to the picture would
    // show up here.
    advance(0.5);
}

TEST_F(PackPictureTest, ScreenshotsOfAPlayThroughBothScreens) {
    freezeTwoDonuts();
    DressUpView* pack = openPackaging();
    ASSERT_NE(pack, nullptr);
    shot("pack-1-before-box");
    tapItem(pack, 3);
    boxBothDonuts(pack);
    shot("pack-2-boxed");
    tapPicture(pack->getUINode()->getChildByName("kai"));
    advance(0.6);
    tapItem(pack, 4);
    advance(1);
    shot("pack-3-tied");

    tapNode(VexoButtonLayer::getInstance()->getNextButton());
    advance(3);  // behind the loading view
    auto* show = dynamic_cast<ShowView*>(VexoMainLayer::getInstance()->getUINode());
    ASSERT_NE(show, nullptr);
    ASSERT_NE(promotion(), nullptr);
    // The promotion opens over the show and has to be closed before the show is shot and tapped.
    tapNode(promotion()->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
    advance(0.6);
    shot("show-1-box");

    makeReady(show);
    tapNode(target(show, 1));
    tapNode(target(show, 3));
    // With two of the four targets bitten the turn is still open, and the girl is caught eating.
    tap(centreOf(ui(show, "quan")).x, centreOf(ui(show, "quan")).y);
    advance(1.5);
    EXPECT_EQ(show->getGirl()->getMood(), GIRL_EATING);
    shot("show-2-eating");

    // The last two targets complete the four and win the turn.
    tapNode(target(show, 2));
    tapNode(target(show, 4));
    advance(1);
    EXPECT_EQ(show->getGirl()->getMood(), GIRL_HAPPY);
    shot("show-3-won");

    tapNode(ui(show, "again"));
    tapNode(ui(show, "zui"));
    tapNode(target(show, 2));
    // One bite followed by nine idle seconds loses the turn.
    advance(9);
    EXPECT_EQ(show->getGirl()->getMood(), GIRL_CRYING);
    shot("show-4-lost");
}

}  // namespace
