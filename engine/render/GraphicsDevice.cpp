#include "engine/render/GraphicsDevice.h"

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

}  // namespace engine
