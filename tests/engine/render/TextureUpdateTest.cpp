// A picture's texture changed in one rectangle only: what is drawn changes there and nowhere else.
#include "engine/core/RefPtr.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using engine::Color4B;
using engine::GraphicsDevice;
using engine::Image;
using engine::RefPtr;
using rendertest::pixelAt;

// Works with a copy of the picture in memory and a texture made from it. Changing the copy alone
// does not touch the texture; updateTexture has to send the changed part.
class TextureUpdateTest : public rendertest::HeadlessRenderTest {
  protected:
    // A kSize × kSize picture of one opaque colour.
    static RefPtr<Image> solidImage(const Color4B& c) {
        RefPtr<Image> image(Image::create(kSize, kSize));
        // Steps through the data pixel by pixel, four bytes each in the order red, green, blue,
        // alpha.
        for (size_t i = 0; i < image->getDataSize(); i += 4) {
            image->getData()[i] = c.r;
            image->getData()[i + 1] = c.g;
            image->getData()[i + 2] = c.b;
            image->getData()[i + 3] = c.a;
        }
        return image;
    }
    // Fills a rectangle of the memory copy. There are no bounds checks, and the row length is
    // taken to be kSize, so the image must be kSize wide and the rectangle must lie inside it.
    // Pixel (10, 5), for instance, starts at byte (5 * kSize + 10) * 4.
    static void paint(Image& image, int x, int y, int w, int h, const Color4B& c) {
        for (int row = y; row < y + h; ++row) {
            for (int col = x; col < x + w; ++col) {
                uint8_t* p = image.getData() + (size_t(row) * size_t(kSize) + size_t(col)) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
    }
};

TEST_F(TextureUpdateTest, OnlyTheGivenRectangleIsSentToTheTexture) {
    const Color4B blue(0, 0, 255, 255), red(255, 0, 0, 255);
    RefPtr<Image> image = solidImage(blue);
    GraphicsDevice* device = GraphicsDevice::current();
    engine::Texture* texture = device->createTexture(*image, "");
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    // A sprite's anchor is its centre, so this puts the picture's corner at the origin, and texel
    // (x, y) can be read back as pixel (x, y) of the capture.
    sprite->setPosition(kSize / 2.0f, kSize / 2.0f);
    scene->addChild(sprite);

    // Red over the whole copy in memory, but only columns 10..29 of rows 5..12 are sent.
    paint(*image, 0, 0, kSize, kSize, red);
    ASSERT_TRUE(device->updateTexture(texture, *image, 10, 5, 20, 8));
    RefPtr<Image> shot = captureWindow();
    // Two opposite corners of the rectangle: 10 + 20 - 1 = 29 and 5 + 8 - 1 = 12. The four checks
    // after them look one pixel outside, left, right, above and below, where a rectangle off by
    // one would show red.
    EXPECT_EQ(pixelAt(*shot, 10, 5), red);
    EXPECT_EQ(pixelAt(*shot, 29, 12), red);
    EXPECT_EQ(pixelAt(*shot, 9, 5), blue);
    EXPECT_EQ(pixelAt(*shot, 30, 12), blue);
    EXPECT_EQ(pixelAt(*shot, 10, 4), blue);
    EXPECT_EQ(pixelAt(*shot, 29, 13), blue);
    EXPECT_EQ(sprite->getTexture(), texture) << "the same texture, changed in place";
}

TEST_F(TextureUpdateTest, RefusesWhatItCannotUpdate) {
    RefPtr<Image> image = solidImage(Color4B(0, 255, 0, 255));
    GraphicsDevice* device = GraphicsDevice::current();
    RefPtr<engine::Texture> picture(device->createTexture(*image, ""));
    RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(kSize, kSize));
    RefPtr<Image> smaller(Image::create(kSize / 2, kSize));
    RefPtr<engine::Texture> sizeOnly(engine::Texture::create(kSize, kSize));
    struct Case {
        const char* what;
        engine::Texture* texture;
        const Image* image;
        int x, y, w, h;
    };
    // Each row breaks one rule and keeps the rest valid. The edge cases overshoot by a single
    // pixel: kSize - 4 + 5 and kSize - 1 + 2 both come to kSize + 1.
    const Case cases[] = {
        {"no texture", nullptr, image.get(), 0, 0, 1, 1},
        {"a texture without pixels", sizeOnly.get(), image.get(), 0, 0, 1, 1},
        {"a render target", target->getTexture(), image.get(), 0, 0, 1, 1},
        {"an image of another size", picture.get(), smaller.get(), 0, 0, 1, 1},
        {"past the right edge", picture.get(), image.get(), kSize - 4, 0, 5, 1},
        {"past the bottom", picture.get(), image.get(), 0, kSize - 1, 1, 2},
        {"a negative corner", picture.get(), image.get(), -1, 0, 2, 2},
        {"an empty rectangle", picture.get(), image.get(), 3, 3, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(device->updateTexture(c.texture, *c.image, c.x, c.y, c.w, c.h)) << c.what;
    // A rectangle that ends exactly on the edges is accepted, and the refused calls before it have
    // left the texture usable.
    EXPECT_TRUE(device->updateTexture(picture.get(), *image, 0, 0, kSize, kSize)) << "the whole";
}

}  // namespace
