// Reading a render target's pixels over several frames, on the headless SDL device: the picture
// is the one an immediate read gives, no frame reads more than its share, an early ask completes
// at once, and drawing into the target or letting it go mid-read keeps every promise.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlDevice.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/HeadlessRender.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::PixelReadBack;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;
using rendertest::pixelAt;

// Large enough for many frames of reading: 600 pixels a row, 109 rows a frame.
constexpr int kW = 600;
// At 109 rows a frame this takes 10 frames: nine full shares make 981 rows, and the last frame
// reads the remaining 19.
constexpr int kH = 1000;
constexpr int kRowsPerFrame = int(PixelReadBack::kBytesPerFrame / (kW * 4));
// Rounded up, so that a last, partly filled share counts as a frame.
constexpr int kReadFrames = (kH + kRowsPerFrame - 1) / kRowsPerFrame;

class PixelReadBackTest : public rendertest::HeadlessRenderTest {
  protected:
    // A picture with something in every strip: opaque and half-transparent bands of colour.
    RenderTexture* paintedTarget() {
        // The target is not retained for the caller, so a test that steps frames has to keep it in
        // a RefPtr.
        RenderTexture* rt = RenderTexture::create(kW, kH);
        paint(rt, Color4B(200, 60, 20, 255), Color4B(20, 90, 220, 120));
        return rt;
    }
    void paint(RenderTexture* rt, const Color4B& a, const Color4B& b) {
        // Clearing first means a second paint leaves nothing of the earlier picture, which the
        // tests that paint twice rely on.
        rt->beginWithClear(Color4B(0, 0, 0, 0));
        for (int top = 0; top < kH; top += 40) {
            // Tops are multiples of 40, so the remainder by 80 alternates between 0 and 40: the
            // bands at 0, 80 and so on take b, the others a.
            Sprite* band = Sprite::createWithTexture(solidTexture(kW - 30, 17, top % 80 ? a : b));
            // Anchored by its top left corner, with y counted upwards, a band placed at kH - top
            // starts at image row top.
            band->setAnchorPoint(Vec2(0, 1));
            band->setPosition(float(top % 50), float(kH - top));
            scene->addChild(band);
            rt->visitNode(band);
            // The band is in the scene only while it is drawn into the target, so later frames do
            // not draw it in the window.
            band->removeFromParent();
        }
        rt->end();
    }
    // What a read at once gives, through the device itself.
    static RefPtr<Image> readAtOnce(RenderTexture* rt) {
        RefPtr<Image> image(Image::create());
        EXPECT_TRUE(engine::GraphicsDevice::current()->readPixels(rt->getTexture(), image.get()));
        return image;
    }
    // Starts reading and waits until the drawing is done, so that the rows are read in the frames
    // the read's schedule gives whatever the driver's speed.
    static PixelReadBack* readDrawn(RenderTexture* rt) {
        // The read is started before the drawing is finished, so its fence covers that drawing and
        // is signalled by the time the frames are stepped.
        PixelReadBack* read = rt->readBack();
        drawingDone();
        return read;
    }
    static void drawingDone() {
        // On another device the cast gives null and there is nothing to wait for.
        if (auto* device = dynamic_cast<engine::SdlDevice*>(engine::GraphicsDevice::current()))
            device->finishDrawing();
    }
    // The sizes are compared first, so the memory compare never runs past the smaller picture. A
    // null picture matches nothing, not even another null.
    static bool samePixels(const Image* a, const Image* b) {
        return a && b && a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight() &&
               std::memcmp(a->getData(), b->getData(), a->getDataSize()) == 0;
    }
    void TearDown() override {
        // Reads go first, because a finished read can hand its picture to the PNG writer, which is
        // then finished in turn before the device goes away.
        PixelReadBack::finishAll();
        engine::PngWriter::finishAll();
        HeadlessRenderTest::TearDown();
    }
};

TEST_F(PixelReadBackTest, ReadsABoundedShareOfRowsAFrameAndEndsWithThePictureOfAnImmediateRead) {
    RefPtr<RenderTexture> rt(paintedTarget());
    // Taken before the read starts, so that it can neither disturb the read's schedule nor count
    // as an early ask.
    const RefPtr<Image> expected = readAtOnce(rt.get());
    RefPtr<PixelReadBack> read(readDrawn(rt.get()));
    ASSERT_TRUE(read);
    int calls = 0;
    RefPtr<Image> handed;
    read->whenDone([&](Image* image) {
        ++calls;
        handed = image;
    });
    advance(PixelReadBack::kFramesBeforeReading / 60.0);
    EXPECT_EQ(read->getRowsRead(), 0) << "read while the drawing may still be under way";
    for (int frame = 1; frame <= kReadFrames; ++frame) {
        director->step(1.0f / 60);
        // The row count must be 109, 218 and so on up to 981, and then stop at 1000 rather than at
        // 1090.
        EXPECT_EQ(read->getRowsRead(), std::min(kH, frame * kRowsPerFrame)) << "frame " << frame;
        // The call-back runs in the very frame that reads the last row, not one later.
        EXPECT_EQ(calls, frame == kReadFrames ? 1 : 0) << "frame " << frame;
    }
    EXPECT_FALSE(read->isReading());
    EXPECT_TRUE(samePixels(handed.get(), expected.get()));
    EXPECT_EQ(read->getImage(), handed.get());
    EXPECT_EQ(PixelReadBack::pending(), 0u);
    // More frames after the end must not run the call-back again.
    advance(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(PixelReadBackTest, OnTheGlDeviceTheRowsWaitForTheFenceThatTheDrawingIsDone) {
    auto* device = dynamic_cast<engine::SdlDevice*>(engine::GraphicsDevice::current());
    ASSERT_NE(device, nullptr);
    // Without sync objects no fence is made, and the checks below would have nothing to look at.
    if (!device->hasFences())
        GTEST_SKIP() << "this renderer has no GL sync objects";
    RefPtr<RenderTexture> rt(paintedTarget());
    const RefPtr<Image> expected = readAtOnce(rt.get());
    // The second painting is what the fence has to cover. Its colours differ from the first, so a
    // read that came too early would show the old picture.
    paint(rt.get(), Color4B(10, 200, 30, 255), Color4B(220, 20, 90, 140));
    RefPtr<PixelReadBack> read(rt->readBack());
    EXPECT_TRUE(read->isWaitingForDrawing());
    EXPECT_EQ(device->fenceCount(), 1u);
    device->finishDrawing();
    advance(double(PixelReadBack::kFramesBeforeReading + 1) / 60);
    EXPECT_FALSE(read->isWaitingForDrawing()) << "the fence of finished drawing is signalled";
    EXPECT_EQ(read->getRowsRead(), kRowsPerFrame);
    EXPECT_EQ(device->fenceCount(), 0u) << "deleted once signalled";
    EXPECT_FALSE(samePixels(read->finish(), expected.get())) << "the picture before the fence";
    // The target is read again directly, which shows that the rows are those of the second
    // painting and not merely different from the first.
    EXPECT_TRUE(samePixels(read->getImage(), readAtOnce(rt.get()).get()));
}

TEST_F(PixelReadBackTest, TwoReadsShareOneFrameBudgetInTheOrderTheyWereAsked) {
    RefPtr<RenderTexture> first(paintedTarget());
    RefPtr<RenderTexture> second(paintedTarget());
    RefPtr<PixelReadBack> a(first->readBack());
    // Finishing the device's drawing here covers both targets, so neither read is held up by its
    // fence and only the order counts.
    RefPtr<PixelReadBack> b(readDrawn(second.get()));
    advance((PixelReadBack::kFramesBeforeReading + 1) / 60.0);
    EXPECT_EQ(a->getRowsRead(), kRowsPerFrame);
    EXPECT_EQ(b->getRowsRead(), 0);
    // After ten frames in all the first read needs only 19 rows of the last share of 109, which
    // leaves about 90 for the second.
    advance((kReadFrames - 1) / 60.0);
    EXPECT_FALSE(a->isReading());
    EXPECT_GT(b->getRowsRead(), 0) << "the rest of the last frame's budget goes to the next";
    EXPECT_LT(b->getRowsRead(), kRowsPerFrame);
}

TEST_F(PixelReadBackTest, AnEarlyAskCompletesAtOnceAndHandsThePictureOver) {
    RefPtr<RenderTexture> rt(paintedTarget());
    const RefPtr<Image> expected = readAtOnce(rt.get());
    RefPtr<PixelReadBack> read(readDrawn(rt.get()));
    int calls = 0;
    read->whenDone([&](Image*) { ++calls; });
    // Two shares, 218 of the 1000 rows, have been read, so the ask below comes in the middle of
    // the read.
    advance((PixelReadBack::kFramesBeforeReading + 2) / 60.0);
    ASSERT_TRUE(read->isReading());
    // Asking for an image completes the read under way instead of starting another; the single
    // call-back and the empty pending list show it.
    RefPtr<Image> image(rt->newImage());
    EXPECT_EQ(calls, 1) << "the waiting call-back runs before the picture is handed over";
    EXPECT_TRUE(samePixels(image.get(), expected.get()));
    EXPECT_EQ(PixelReadBack::pending(), 0u);
    // The picture was handed over: the next ask reads again, into a picture of its own.
    RefPtr<Image> again(rt->newImage());
    EXPECT_NE(again.get(), image.get());
    EXPECT_TRUE(samePixels(again.get(), expected.get()));
}

TEST_F(PixelReadBackTest, DrawingIntoTheTargetMidReadKeepsThePictureOfWhenItWasAsked) {
    RefPtr<RenderTexture> rt(paintedTarget());
    const RefPtr<Image> before = readAtOnce(rt.get());
    RefPtr<PixelReadBack> read(readDrawn(rt.get()));
    advance((PixelReadBack::kFramesBeforeReading + 1) / 60.0);
    ASSERT_TRUE(read->isReading());
    // Drawing into the target again has to complete the pending read first, or its later rows
    // would come from the green picture.
    paint(rt.get(), Color4B(0, 255, 0, 255), Color4B(0, 255, 0, 255));
    EXPECT_FALSE(read->isReading());
    EXPECT_TRUE(samePixels(read->getImage(), before.get()));
    // And the next read is of the new picture.
    RefPtr<Image> after(rt->newImage());
    // This pixel lies in the top band, which is 17 rows high and starts at the left edge.
    EXPECT_EQ(pixelAt(*after, 10, 10), Color4B(0, 255, 0, 255));
}

TEST_F(PixelReadBackTest, ATargetLetGoMidReadStopsAReadNobodyWaitsFor) {
    RefPtr<RenderTexture> rt(paintedTarget());
    // The returned read is not kept and has no call-back, so nobody but the target has an interest
    // in it.
    readDrawn(rt.get());
    advance((PixelReadBack::kFramesBeforeReading + 1) / 60.0);
    ASSERT_EQ(PixelReadBack::pending(), 1u);
    // The frames stepped above have emptied the autorelease pool, so this is the last reference
    // and the target goes at once.
    rt = nullptr;
    EXPECT_EQ(PixelReadBack::pending(), 0u);
    advance(0.5);  // nothing is read from a texture that is gone
}

TEST_F(PixelReadBackTest, ATargetLetGoMidSaveIsStillWrittenWhole) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("shot.png");
    RefPtr<RenderTexture> rt(paintedTarget());
    const RefPtr<Image> expected = readAtOnce(rt.get());
    bool written = false;
    // True here only means that the save was accepted; whether the file was written comes later
    // through the call-back.
    ASSERT_TRUE(rt->saveToFile(path, [&](bool ok) { written = ok; }));
    drawingDone();
    advance((PixelReadBack::kFramesBeforeReading + 1) / 60.0);
    // Only the first share of rows has been read. Unlike a read nobody waits for, this one has a
    // file depending on it, so it must still get the whole picture.
    rt = nullptr;
    advance(kReadFrames / 60.0);
    engine::PngWriter::finishAll();
    ASSERT_TRUE(written);
    RefPtr<Image> file(Image::create());
    std::string bytes;
    // The file is decoded and compared pixel by pixel, as rows lost with the target would still
    // leave a valid PNG.
    ASSERT_TRUE(engine::FileUtils::readFile(path, &bytes));
    ASSERT_TRUE(
        file->initWithPngBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(samePixels(file.get(), expected.get()));
}

TEST_F(PixelReadBackTest, APictureReadOnlyForItsFilesIsNotKeptOnceWritten) {
    testsupport::TempFolder folder;
    RefPtr<RenderTexture> rt(paintedTarget());
    ASSERT_TRUE(rt->saveToFile(folder.file("a.png")));
    // Asked before any frame has run, so the first save's read is still pending and can be shared.
    ASSERT_TRUE(rt->saveToFile(folder.file("b.png")));
    EXPECT_EQ(PixelReadBack::pending(), 1u) << "one read serves both files";
    // No frame is stepped and the read is not finished by hand, so finishing the writer also has
    // to complete the read its files wait for.
    engine::PngWriter::finishAll();
    for (const char* name : {"a.png", "b.png"})
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
    RefPtr<PixelReadBack> next(rt->readBack());
    // A kept picture would make this read complete from the start; one that is still reading shows
    // that the memory was let go.
    EXPECT_TRUE(next->isReading()) << "the written picture is still held";
}

TEST_F(PixelReadBackTest,
       AShownCopyOfTheTargetsOwnTextureDrawsWhatACopyOfItsPixelsDrawsInsideItsOutline) {
    // Half-transparent edges on a clear target: what premultiplied pixels change, if anything.
    RenderTexture* rt = RenderTexture::create(kSize, kSize);
    Sprite* soft = Sprite::createWithTexture(solidTexture(20, 20, Color4B(250, 120, 30, 90)));
    // The half-pixel position and the scale of 1.3 put the edges between pixels, which gives
    // partly covered pixels along the outline.
    soft->setPosition(30.5f, 30.5f);
    soft->setScale(1.3f);
    scene->addChild(soft);
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    rt->visitNode(soft);
    rt->end();
    soft->removeFromParent();
    RefPtr<Image> pixels(rt->newImage());
    Sprite* background =
        Sprite::createWithTexture(solidTexture(kSize, kSize, Color4B(30, 200, 90, 255)));
    background->setPosition(kSize / 2.0f, kSize / 2.0f);
    scene->addChild(background);

    struct Copy {
        const char* name;
        engine::Texture* texture;
    };
    // Both textures are drawn with the same anchor, place, scale and opacity, one after the other,
    // so only the kind of pixels can make the captures differ.
    const Copy copies[] = {
        {"pixels", engine::GraphicsDevice::current()->createTexture(*pixels, "")},
        {"own texture", rt->getTexture()},
    };
    RefPtr<Image> shown[2];
    for (int i = 0; i < 2; ++i) {
        Sprite* copy = Sprite::createWithTexture(copies[i].texture);
        copy->setAnchorPoint(Vec2(0.3f, 0.6f));
        copy->setPosition(40, 20);
        copy->setScale(0.8f, 1.1f);
        copy->setOpacity(200);
        scene->addChild(copy);
        shown[i] = captureWindow();
        copy->removeFromParent();
    }
    int differing = 0, most = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Color4B a = pixelAt(*shown[0], x, y), b = pixelAt(*shown[1], x, y);
            // The largest difference of the three colour channels; alpha is left out.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // Differences of up to 2 pass as rounding and are not counted, though they still enter
            // the maximum.
            differing += d > 2;
            most = std::max(most, d);
        }
    }
    // A copy of straight-alpha pixels is filtered with the transparent black around it, which
    // darkens its outermost pixels a little; the target's own premultiplied pixels are not.
    EXPECT_LE(most, 12);
    // The copy covers about 21 × 29 window pixels: its outline is about 100 of them.
    EXPECT_LT(differing, 100) << "more than the outline differs";
    // Two captures of the bare background would agree perfectly, so this checks that the copy was
    // drawn. The point is the copy's position, with y turned round because image rows count
    // downwards.
    EXPECT_NE(pixelAt(*shown[1], 40, kSize - 20), Color4B(30, 200, 90, 255)) << "nothing shown";
}

TEST_F(PixelReadBackTest, AFreedTargetIsMadeAgainClearedForTheNextOfItsSizeUntilAPurge) {
    auto* device = dynamic_cast<engine::SdlDevice*>(engine::GraphicsDevice::current());
    ASSERT_NE(device, nullptr);
    RefPtr<RenderTexture> rt(RenderTexture::create(kW, kH));
    rt = nullptr;
    advance(1.0 / 60);
    // At least one, as other targets may have been freed earlier; the purge below gives the exact
    // counts a known start of 0.
    ASSERT_GE(device->spareTargetCount(), 1u);
    director->purgeCachedData();
    ASSERT_EQ(device->spareTargetCount(), 0u);
    // Painted this time, so that a reused target which was not cleared would have something left
    // to show.
    rt = paintedTarget();
    rt = nullptr;
    advance(1.0 / 60);  // the autorelease pool lets go of it
    ASSERT_EQ(device->spareTargetCount(), 1u);
    RefPtr<RenderTexture> other(RenderTexture::create(kW / 2, kH));
    EXPECT_EQ(device->spareTargetCount(), 1u) << "only a target of its size is taken";
    // The same size as the freed one, so the spare is taken and the count falls to 0.
    RefPtr<RenderTexture> next(RenderTexture::create(kW, kH));
    EXPECT_EQ(device->spareTargetCount(), 0u);
    RefPtr<Image> image(next->newImage());
    int painted = 0;
    // Starts at byte 3 and steps by 4 to look only at alpha, which must be 0 in each pixel of a
    // cleared target.
    for (size_t i = 3; i < image->getDataSize(); i += 4)
        painted += image->getData()[i] != 0;
    EXPECT_EQ(painted, 0) << "the reused target kept the last picture";
    // A target that has been reused once goes back to the spares when freed, and a purge has to
    // empty them again.
    next = nullptr;
    advance(1.0 / 60);
    ASSERT_EQ(device->spareTargetCount(), 1u);
    director->purgeCachedData();
    EXPECT_EQ(device->spareTargetCount(), 0u);
}

}  // namespace
