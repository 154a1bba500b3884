/*
 * Keeps a picture in memory, clears the alpha of its pixels where a bite lands and brings the
 * sprite's texture in line with it. A touch runs through onClick, which turns it into sprite space
 * and draws a shape, then bite, then erase, which works on the pixels alone, and last upload,
 * which sends the rectangle erase reported. The pixels are the master copy: a bite that cannot be
 * shown is still in them.
 */
#include "game/pack/VexoEatManager.h"

#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/frame/PacedRelease.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/Texture.h"

namespace {

VexoEatManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoEatManager",
                                          [] { VexoEatManager::resetInstance(); });

// Whole numbers from the truncated `low` up to `high`, cut to 0 .. size − 1; first > last when
// none of them is inside.
void span(double low, double high, int size, int* first, int* last) {
    *first = low <= 0 ? 0 : low >= size ? size : static_cast<int>(low);
    *last = high < 0 ? -1 : high >= size ? size - 1 : static_cast<int>(std::floor(high));
}

}  // namespace

VexoEatManager* VexoEatManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoEatManager();
    return gInstance;
}

void VexoEatManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void VexoEatManager::release() {
    // The eaten picture is window-sized: its memory goes back over the next frames.
    if (image_)
        engine::PacedRelease::addPages(image_.get(), image_->getData(), image_->getDataSize());
    // Dropped only after the call above, which reads the data pointer and the size through image_.
    image_ = nullptr;
    sprite_ = nullptr;
}

PixelRect VexoEatManager::erase(engine::Image& image, float x, float y, float r, int shape) {
    // A NaN fails each comparison in span and would reach its casts to int, which is undefined
    // behaviour.
    if (shape < BITE_CIRCLE || shape > BITE_TALL_BAR || image.isEmpty() || !std::isfinite(x) ||
        !std::isfinite(y) || !std::isfinite(r) || r < 0)
        return {};
    const double across = shape == BITE_WIDE_BAR ? 2.0 * r : r;
    const double up = shape == BITE_TALL_BAR ? 2.0 * r : r;
    const int width = image.getWidth();
    const int height = image.getHeight();
    int i0, i1, j0, j1;
    // With x = 10, r = 3 and a picture 100 wide, the wide bar covers columns 4 to 16 and the other
    // shapes look at 7 to 13.
    span(double(x) - across, double(x) + across, width, &i0, &i1);
    span(double(y) - up, double(y) + up, height, &j0, &j1);

    uint8_t* pixels = image.getData();
    const double r2 = double(r) * double(r);
    // An inverted start: it stays inverted, and the result empty, unless a pixel is hit.
    int left = width, right = -1, top = height, bottom = -1;
    for (int j = j0; j <= j1; ++j) {
        // y counts up from the bottom but rows are stored top first: in a picture 100 high, j = 0
        // is row 99.
        const int row = height - 1 - j;
        for (int i = i0; i <= i1; ++i) {
            if (shape == BITE_CIRCLE) {
                const double dx = i - double(x), dy = j - double(y);
                // Strict at the rim: with r = 3 a pixel exactly 3 away stays.
                if (dx * dx + dy * dy >= r2)
                    continue;
            }
            pixels[(size_t(row) * size_t(width) + size_t(i)) * 4 + 3] = 0;
            left = std::min(left, i);
            right = std::max(right, i);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right < left)
        return {};
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

PixelRect VexoEatManager::bite(float x, float y, float r, int shape) {
    if (!image_ || !sprite_)
        return {};
    const PixelRect changed = erase(*image_, x, y, r, shape);
    if (!changed.isEmpty())
        upload(changed);
    return changed;
}

PixelRect VexoEatManager::onClick(engine::Touch* touch, float r) {
    if (!touch || !image_ || !sprite_)
        return {};
    const engine::Vec2 at = sprite_->convertToNodeSpace(touch->getLocation());
    return bite(at.x, at.y, r, std::rand() % 4);
}

void VexoEatManager::upload(const PixelRect& changed) {
    engine::GraphicsDevice* device = engine::GraphicsDevice::current();
    if (!device)
        return;  // nothing is drawn without a device; the pixels still remember the bite
    if (device->updateTexture(sprite_->getTexture(), *image_, changed.x, changed.y, changed.w,
                              changed.h))
        return;
    // Built from the whole picture, so it carries the earlier bites as well as this one.
    if (engine::Texture* texture = device->createTexture(*image_, "")) {
        sprite_->setTexture(texture);
        return;
    }
    ENGINE_LOG_DEBUG("bite: the eaten picture cannot be shown again");
}
