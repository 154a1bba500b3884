/*
 * Keeps one plain pointer to the installed device without owning it, so replacing or clearing it
 * deletes nothing. A reset entry registered during static initialization sets it back to null.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/ResetRegistry.h"
#include "engine/scene/Texture.h"

namespace engine {

namespace {
GraphicsDevice* g_device = nullptr;
}

GraphicsDevice* GraphicsDevice::current() {
    return g_device;
}

void GraphicsDevice::setCurrent(GraphicsDevice* device) {
    g_device = device;
}

size_t GraphicsDevice::fillBytes(const Texture* texture, int firstRow, int rowCount) const {
    (void)firstRow;
    if (!texture || rowCount <= 0)
        return 0;
    // Four bytes a pixel over whole rows, wherever they start: 3 rows of a 100-pixel-wide texture
    // cost 1200.
    return size_t(texture->getPixelsWide()) * size_t(rowCount) * 4;
}

namespace {
const ResetRegistry::Entry kReset(ResetStage::Services, "GraphicsDevice",
                                  [] { GraphicsDevice::setCurrent(nullptr); });
}  // namespace

}  // namespace engine
