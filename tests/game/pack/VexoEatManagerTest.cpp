// Bites on a picture in memory: the four shapes, the picture's edges, rows stored top first.
#include "game/pack/VexoEatManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/frame/PacedRelease.h"
#include "engine/input/Touch.h"
#include "engine/scene/Texture.h"

namespace {

using engine::Image;
using engine::RefPtr;

// An opaque w × h picture.
RefPtr<Image> opaque(int w, int h) {
    RefPtr<Image> image(Image::create(w, h));
    for (size_t i = 0; i < image->getDataSize(); ++i)
        image->getData()[i] = 255;
    return image;
}

int alpha(const Image& image, int column, int storedRow) {
    return image.getData()[(size_t(storedRow) * size_t(image.getWidth()) + size_t(column)) * 4 + 3];
}

int cleared(const Image& image) {
    int n = 0;
    for (size_t i = 3; i < image.getDataSize(); i += 4)
        n += image.getData()[i] == 0;
    return n;
}

bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string text(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

TEST(VexoEatManager, EachShapeClearsItsPixels) {
    // Around (200, 200) of a 400 × 400 picture, radius 10; stored row = 399 − j.
    struct Case {
        int shape;
        int pixels;
        PixelRect rect;
    };
    const Case cases[] = {
        // Lattice points strictly inside the circle: 317 within or on it, less the 12 on it.
        {BITE_CIRCLE, 305, {191, 190, 19, 19}},
        {BITE_SQUARE, 21 * 21, {190, 189, 21, 21}},
        {BITE_WIDE_BAR, 41 * 21, {180, 189, 41, 21}},
        {BITE_TALL_BAR, 21 * 41, {190, 179, 21, 41}},
    };
    for (const Case& c : cases) {
        RefPtr<Image> image = opaque(400, 400);
        const PixelRect rect = VexoEatManager::erase(*image, 200, 200, 10, c.shape);
        EXPECT_EQ(cleared(*image), c.pixels) << "shape " << c.shape;
        EXPECT_TRUE(rect == c.rect) << "shape " << c.shape << ": " << text(rect);
        // Only alpha goes; the colour stays.
        EXPECT_EQ(image->getData()[(size_t(200) * 400 + 200) * 4], 255);
    }
}

TEST(VexoEatManager, ABiteAtThePicturesEdgeClearsOnlyWhatLiesInside) {
    struct Case {
        const char* where;
        float x, y;
        int shape;
        PixelRect rect;  // the cleared block, in stored rows; empty when nothing is inside
    };
    // A 50 × 40 picture, radius 10, square and bar shapes (their cleared part is a block).
    const Case cases[] = {
        {"bottom-left corner", 3, 2, BITE_SQUARE, {0, 27, 14, 13}},
        {"top-right corner", 47.5f, 38, BITE_SQUARE, {37, 0, 13, 12}},
        {"left edge, wide bar", 5, 20, BITE_WIDE_BAR, {0, 9, 26, 21}},
        {"top edge, tall bar", 25, 35, BITE_TALL_BAR, {15, 0, 21, 25}},
        {"left of it", -30, 20, BITE_SQUARE, {}},
        {"above it", 25, 60.5f, BITE_SQUARE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        RefPtr<Image> image = opaque(50, 40);
        const PixelRect rect = VexoEatManager::erase(*image, c.x, c.y, 10, c.shape);
        EXPECT_TRUE(rect == c.rect) << text(rect);
        for (int row = 0; row < 40; ++row) {
            for (int col = 0; col < 50; ++col) {
                const bool inside = col >= c.rect.x && col < c.rect.x + c.rect.w &&
                                    row >= c.rect.y && row < c.rect.y + c.rect.h;
                ASSERT_EQ(alpha(*image, col, row), inside ? 0 : 255) << col << "," << row;
            }
        }
    }
}

TEST(VexoEatManager, ShapesAndPlacesItCannotBiteChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float x, y, r;
        int shape;
    };
    const Case cases[] = {
        {"shape 4", 10, 10, 5, 4},         {"shape -1", 10, 10, 5, -1},
        {"no x", nan, 10, 5, BITE_SQUARE}, {"far away", inf, 10, 5, BITE_SQUARE},
        {"radius below 0", 10, 10, -1, 1}, {"far below", 10, -1e30f, 5, BITE_TALL_BAR},
    };
    for (const Case& c : cases) {
        RefPtr<Image> image = opaque(20, 20);
        EXPECT_TRUE(VexoEatManager::erase(*image, c.x, c.y, c.r, c.shape).isEmpty()) << c.what;
        EXPECT_EQ(cleared(*image), 0) << c.what;
    }
}

TEST(VexoEatManager, ATouchBitesWhereItLiesOnTheShownPicture) {
    VexoEatManager::resetInstance();
    VexoEatManager* eat = VexoEatManager::getInstance();
    engine::Touch touch(0, engine::Vec2(540, 660));
    EXPECT_TRUE(eat->onClick(&touch, 5).isEmpty()) << "nothing to eat yet";

    RefPtr<Image> image = opaque(100, 80);
    RefPtr<engine::Sprite> sprite(
        engine::Sprite::createWithTexture(engine::Texture::create(100, 80)));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(500, 600);
    sprite->setScale(2);
    const unsigned ours = image->getReferenceCount();
    eat->setImage(image.get());
    eat->setSprite(sprite.get());
    // (540, 660) in the window is picture pixel (20, 30): stored row 49.
    const PixelRect rect = eat->onClick(&touch, 5);
    ASSERT_FALSE(rect.isEmpty());
    EXPECT_EQ(alpha(*image, 20, 49), 0);
    EXPECT_LE(rect.x, 20);
    EXPECT_GT(rect.x + rect.w, 20);
    EXPECT_LE(rect.y, 49);
    EXPECT_GT(rect.y + rect.h, 49);
    EXPECT_EQ(alpha(*image, 40, 49), 255) << "far from the bite";

    eat->release();
    EXPECT_EQ(eat->getImage(), nullptr);
    EXPECT_EQ(eat->getSprite(), nullptr);
    // The picture is let go of over the next frames (its memory going back a piece a frame);
    // then only our references are left.
    engine::PacedRelease::finishAll();
    EXPECT_EQ(image->getReferenceCount(), ours);
    VexoEatManager::resetInstance();
}

}  // namespace
