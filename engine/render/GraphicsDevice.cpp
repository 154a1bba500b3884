#include "engine/render/GraphicsDevice.h"

#include "engine/core/ResetRegistry.h"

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

namespace {
const ResetRegistry::Entry kReset(ResetStage::Services, "GraphicsDevice",
                                  [] { GraphicsDevice::setCurrent(nullptr); });
}  // namespace

}  // namespace engine
