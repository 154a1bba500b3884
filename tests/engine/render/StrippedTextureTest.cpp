// A big picture on the SDL device is held as a stack of strip textures: drawn, it looks as from one
// texture; its strips are made as their rows are first filled, so the cache makes it ahead a
// frame's budget at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlDevice.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/HeadlessRender.h"
#include "tests/engine/render/TempAssets.h"

namespace {

using namespace engine;

constexpr int kTargetSide = 160;

// A picture whose neighbouring pixels all differ, with partly transparent ones, so that a row
// drawn from the wrong place, a row missed or a seam drawn twice shows.
RefPtr<Image> pattern(int w, int h, int seed = 0) {
    RefPtr<Image> image(Image::create(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image->getData() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            p[0] = uint8_t(x * 37 + y * 11 + seed);
            p[1] = uint8_t(y * 23 + (x ^ y) * 5);
            p[2] = uint8_t((x * y) * 3 + 90);
            p[3] = uint8_t((x + y) % 5 == 0 ? 255 : 96 + (x * 7 + y * 13) % 160);
        }
    }
    return image;
}

constexpr Color4B kBackground(30, 60, 90, 255);

struct Difference {
    int most = 0;        // the largest difference in a channel, off the outline
    size_t pixels = 0;   // pixels with any difference
    size_t outline = 0;  // of them, pixels on the sprites' outline
};

bool isBackground(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
        return true;
    return rendertest::pixelAt(image, x, y) == kBackground;
}

// Differences between `a` and the reference `b`. A pixel is on the outline when it or one of its
// neighbours shows the background in the reference.
Difference compare(const Image& a, const Image& b) {
    Difference d;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const size_t i = (size_t(y) * size_t(a.getWidth()) + size_t(x)) * 4;
            int most = 0;
            for (size_t c = 0; c < 4; ++c)
                most = std::max(most, std::abs(int(a.getData()[i + c]) - int(b.getData()[i + c])));
            if (most == 0)
                continue;
            ++d.pixels;
            bool outline = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    outline = outline || isBackground(b, x + dx, y + dy);
            if (outline)
                ++d.outline;
            else
                d.most = std::max(d.most, most);
        }
    }
    return d;
}

class StrippedTextureTest : public rendertest::HeadlessRenderTest {
  protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        device = dynamic_cast<SdlDevice*>(GraphicsDevice::current());
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        if (device)
            device->setStripBytes(SdlDevice::kStripBytes);
        HeadlessRenderTest::TearDown();
    }
    // The picture's texture made by the device with strips of at most `stripBytes` (0: in one).
    RefPtr<Texture> makeTexture(const Image& image, size_t stripBytes) {
        device->setStripBytes(stripBytes == 0 ? size_t(-1) : stripBytes);
        RefPtr<Texture> texture(device->createTexture(image, "picture"));
        device->setStripBytes(SdlDevice::kStripBytes);
        return texture;
    }
    static SdlTexture* sdl(Texture* t) { return dynamic_cast<SdlTexture*>(t); }
    // What `place` puts on an opaque background, drawn into a render target and read back.
    RefPtr<Image> drawn(const std::function<void(Node* root)>& place) {
        RefPtr<Node> root(Node::create());
        place(root.get());
        RefPtr<Texture> target(device->createRenderTarget(kTargetSide, kTargetSide));
        EXPECT_NE(target, nullptr);
        Renderer* renderer = device->beginTarget(target.get());
        device->clearTarget(kBackground);
        root->visit(*renderer, AffineTransform::identity(), 255, Color3B::white());
        device->endTarget();
        RefPtr<Image> image(Image::create());
        EXPECT_TRUE(device->readPixels(target.get(), image.get()));
        return image;
    }

    SdlDevice* device = nullptr;
};

TEST_F(StrippedTextureTest, ASpriteOfAStrippedPictureIsDrawnAsFromOneTexture) {
    struct Sprite_ {
        float x, y, scaleX, scaleY, degrees;
        bool flipX, flipY;
    };
    const struct {
        const char* what;
        int w, h;
        size_t stripBytes;
        std::vector<Sprite_> sprites;  // all of the one picture, in one batch
    } cases[] = {
        {"scaled up, rotated, flipped",
         40,
         93,
         40 * 4 * 12,
         {{80, 80, 1.45f, 1.3f, 23, true, false}}},
        {"scaled down, turned the other way, flipped both ways",
         48,
         150,
         48 * 4 * 9,
         {{80, 80, 0.83f, 0.9f, -67, true, true}}},
        {"a 1-row last strip, shown at its own size, tilted",
         30,
         8 * 10 + 1,
         30 * 4 * 10,
         {{81, 79, 1, 1, 4, false, true}}},
        {"two overlapping sprites: the second is over the first in every strip",
         40,
         93,
         40 * 4 * 12,
         {{70, 75, 1.2f, 1.2f, 0, false, false}, {90, 85, 1.1f, 1.25f, 90, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Image> picture = pattern(c.w, c.h);
        RefPtr<Texture> strips = makeTexture(*picture, c.stripBytes);
        RefPtr<Texture> whole = makeTexture(*picture, 0);
        ASSERT_TRUE(sdl(strips.get())->isStripped());
        ASSERT_GE(sdl(strips.get())->strips().count(), 7);
        ASSERT_FALSE(sdl(whole.get())->isStripped());
        auto place = [&](Texture* texture) {
            return [&, texture](Node* root) {
                for (const Sprite_& s : c.sprites) {
                    Sprite* sprite = Sprite::createWithTexture(texture);
                    sprite->setPosition(s.x, s.y);
                    sprite->setScale(s.scaleX, s.scaleY);
                    sprite->setRotation(s.degrees);
                    sprite->setFlippedX(s.flipX);
                    sprite->setFlippedY(s.flipY);
                    root->addChild(sprite);
                }
            };
        };
        RefPtr<Image> fromStrips = drawn(place(strips.get()));
        RefPtr<Image> fromOne = drawn(place(whole.get()));
        const Difference d = compare(*fromStrips, *fromOne);
        // A piece's corners where a strip's line crosses the sprite's edge are rounded to the
        // rasterizer's subpixel grid a little off that edge, so a pixel whose centre lies within
        // about 1/256 of a pixel of the edge may be covered by one drawing and not the other;
        // and texture coordinates computed for the pieces' corners round a little differently
        // from the whole triangle's, which may move a filtered channel by a step or two.
        EXPECT_LE(d.most, 2);
        EXPECT_LE(d.outline, size_t(2 * sdl(strips.get())->strips().count()))
            << "a pixel or two where each strip's line crosses the outline";
        EXPECT_LE(d.pixels - d.outline, size_t(kTargetSide * kTargetSide / 1000))
            << "at most 0.1 % of the pixels inside";
        // It drew something of the picture at all.
        EXPECT_GT(compare(*fromOne, *drawn([](Node*) {})).pixels, size_t(2000));
    }
}

TEST_F(StrippedTextureTest, StripsAreMadeAsTheirRowsAreFirstFilled) {
    // Strips of 10 rows own rows 0-9, 10-19, …; their textures reach one row further each way.
    const int w = 32, h = 64;
    device->setStripBytes(size_t(w) * 4 * 12);
    RefPtr<Texture> texture(device->createEmptyTexture(w, h, ""));
    SdlTexture* t = sdl(texture.get());
    ASSERT_TRUE(t->isStripped());
    EXPECT_EQ(t->strips().count(), 7);
    EXPECT_EQ(t->madeStripCount(), 0) << "nothing made before it is filled";
    EXPECT_EQ(device->emptyTextureBytes(w, h), 0u);
    RefPtr<Image> picture = pattern(w, h);
    const struct {
        int y, rows;
        int made;  // strips made once these rows are filled too
    } fills[] = {
        {0, 9, 1},    // rows of strip 0 only
        {9, 1, 2},    // strip 0's last row is also the top extra row of strip 1's texture
        {10, 10, 3},  // strip 1's rows: its bottom extra row belongs to strip 2
        {41, 19, 6},  // strips 4 and 5, and the top extra row of 6
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(f.y);
        EXPECT_TRUE(device->updateTexture(texture.get(), *picture, 0, f.y, w, f.rows));
        EXPECT_EQ(t->madeStripCount(), f.made);
    }
    // Filling made strips costs their rows; a strip not made costs its making too.
    const size_t row = size_t(w) * 4;
    EXPECT_EQ(device->fillBytes(texture.get(), 12, 5), 5 * row);
    EXPECT_EQ(device->fillBytes(texture.get(), 28, 3), 3 * row + 2 * row + 12 * row)
        << "rows 29 and 30 are in strip 3's texture too, and strip 3 is not made";
    EXPECT_EQ(device->fillBytes(texture.get(), 19, 2), 4 * row) << "two rows, each sent twice";
}

TEST_F(StrippedTextureTest, AnUpdateAcrossTwoStripsChangesBothAndTheirSharedRows) {
    const int w = 40, h = 93;
    const size_t stripBytes = size_t(w) * 4 * 12;  // strips of 10 rows
    RefPtr<Image> picture = pattern(w, h);
    RefPtr<Texture> strips = makeTexture(*picture, stripBytes);
    RefPtr<Texture> whole = makeTexture(*picture, 0);
    // Rows 16..25 change: the last of strip 1 and the first of strip 2, and the rows of each
    // that the other's texture holds.
    RefPtr<Image> changed = pattern(w, h, 101);
    for (Texture* t : {strips.get(), whole.get()})
        ASSERT_TRUE(device->updateTexture(t, *changed, 6, 16, 30, 10));
    auto place = [&](Texture* texture) {
        return [texture](Node* root) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(80, 80);
            sprite->setScale(1.6f);
            sprite->setRotation(12);
            root->addChild(sprite);
        };
    };
    const Difference d = compare(*drawn(place(strips.get())), *drawn(place(whole.get())));
    EXPECT_LE(d.most, 2);
    EXPECT_LE(d.outline, size_t(2 * sdl(strips.get())->strips().count()));
    EXPECT_LE(d.pixels - d.outline, size_t(kTargetSide * kTargetSide / 1000));
}

TEST_F(StrippedTextureTest, APictureIsStrippedOnlyOverTheBound) {
    const size_t bound = SdlDevice::kStripBytes;
    const struct {
        const char* what;
        int w, h;
        int strips;  // 1: one texture
    } cases[] = {
        {"exactly the bound", 256, 256, 1},
        {"one row more", 256, 257, 2},
        {"a window-wide picture", 1080, 1920, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Texture> texture(device->createEmptyTexture(c.w, c.h, ""));
        SdlTexture* t = sdl(texture.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->strips().count(), c.strips);
        EXPECT_EQ(t->handle() != nullptr, c.strips == 1) << "one handle, or one a strip";
        for (int k = 0; k < t->strips().count(); ++k)
            EXPECT_LE(size_t(c.w) * size_t(t->strips().strip(k).textureRows()) * 4, bound) << k;
        EXPECT_EQ(device->emptyTextureBytes(c.w, c.h), c.strips == 1 ? size_t(c.w) * c.h * 4 : 0);
    }
    // What takes a single handle refuses a picture in strips.
    RefPtr<Texture> big(device->createEmptyTexture(256, 257, ""));
    RefPtr<Image> image(Image::create());
    EXPECT_FALSE(device->readPixels(big.get(), image.get()));
}

TEST_F(StrippedTextureTest, ABigPictureIsMadeAheadAFramesBudgetAtATimeAndIsThePicture) {
    testsupport::TempFolder assets;
    const std::string root = rendertest::useAsAssetRoot(assets);
    const int w = 150, h = 1100;  // 660 KB: strips of 434 rows
    RefPtr<Image> picture = pattern(w, h);
    for (size_t i = 3; i < picture->getDataSize(); i += 4)
        picture->getData()[i] = 255;  // opaque, so that drawn at its size it is its pixels
    ASSERT_TRUE(picture->saveToFile(root + "/big.png"));
    TextureCache& cache = platform->textures();
    cache.prefetch({"big.png"});
    cache.waitForPrefetch();
    const size_t budget = TextureCache::kAheadBytesPerFrame;
    int frames = 0;
    while (cache.hasAheadWork() && frames < 20) {
        const uint64_t before = device->madeBytes() + device->sentBytes();
        cache.makeAhead();
        ++frames;
        // The least a frame fills is one row, which may need a strip made and be sent twice (it
        // is one strip's own and its neighbour's extra row).
        EXPECT_LE(device->madeBytes() + device->sentBytes() - before, budget + 2 * size_t(w) * 4)
            << "frame " << frames;
    }
    EXPECT_EQ(cache.madeAheadCount(), 1u);
    const uint64_t uploads = cache.uploadCount();
    Texture* texture = cache.getTexture("big.png");
    EXPECT_EQ(cache.uploadCount(), uploads) << "made ahead, not when asked for";
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sdl(texture)->strips().count(), 3);
    EXPECT_GE(frames, 4) << "not in one go";
    // Drawn at its own size at whole pixels into a target of its size: its very pixels.
    RefPtr<Texture> target(device->createRenderTarget(w, h));
    Renderer* renderer = device->beginTarget(target.get());
    RefPtr<Sprite> sprite(Sprite::createWithTexture(texture));
    sprite->setPosition(w / 2.0f, h / 2.0f);
    sprite->visit(*renderer, AffineTransform::identity(), 255, Color3B::white());
    device->endTarget();
    RefPtr<Image> back(Image::create());
    ASSERT_TRUE(device->readPixels(target.get(), back.get()));
    EXPECT_EQ(compare(*back, *picture).pixels, 0u);
}

}  // namespace
